// Account maintenance on a real terminal: an account added, found, edited
// (number and name) and another deleted, then the three account files read
// back after the program has ended.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <string>
#include <vector>

#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

using store::testing::BytesAt;
using store::testing::CountedTextAt;
using store::testing::IndexEntry;
using store::testing::Int32At;
using store::testing::ReadBytes;

// Every entry of an index file, walked with NextKey.
std::vector<IndexEntry> IndexEntries(const std::string& path, int keyLength, bool duplicates) {
  store::StartAccessLayer();
  store::IndexControl& index = keyLength == store::kNameKeyLength ? store::NameIndex : store::NumberIndex;
  store::OpenIndex(index, path, keyLength, duplicates);
  EXPECT_TRUE(store::AccessOK) << path;
  std::vector<IndexEntry> entries = store::testing::IndexEntries(index);
  store::CloseIndex(index);
  return entries;
}

const std::string kDots4(4, '\xFA');
const std::string kDots15(15, '\xFA');

TEST(Accounts, AddFindEditAndDeleteReachTheFiles) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));

  // Two accounts, then Esc.
  session.Type("n");
  ASSERT_TRUE(session.WaitForTextAt(29, 24, "--- ADD NEW ACCOUNT ---"));
  for (const char* field : {"Smith", "12", "John", "1 Main St", "Springfield", "IL", "62701", "25"}) {
    session.Type(field);
    session.Keys({"Enter"});
  }
  session.Type("12.5");
  ASSERT_TRUE(session.WaitForTextAt(63, 17, "12.5"));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(14, 5, kDots15)) << "a fresh form";
  session.Type("Adams");
  session.Keys({"Enter"});
  session.Type("7");
  ASSERT_TRUE(session.WaitForTextAt(65, 5, "7"));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(65, 5, kDots4));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));

  // The browse starts on the lowest number; F8 finds 12.
  session.Type("b");
  ASSERT_TRUE(session.WaitForTextAt(29, 24, "--- BROWSE ACCOUNTS ---"));
  ASSERT_TRUE(session.WaitForTextAt(14, 5, "Adams          "));
  Screen first = session.Capture();
  struct Colours {
    int Column, Row, Foreground, Background;
  };
  for (const Colours& c : {Colours{1, 1, 2, 0}, Colours{30, 1, 14, 0}, Colours{3, 5, 7, 0}, Colours{14, 5, 14, 0},
                           Colours{1, 24, 0, 3}, Colours{5, 25, 0, 3}}) {
    EXPECT_EQ(first.At(c.Column, c.Row).Foreground, c.Foreground) << c.Column << "," << c.Row << first.Dump();
    EXPECT_EQ(first.At(c.Column, c.Row).Background, c.Background) << c.Column << "," << c.Row;
  }
  EXPECT_EQ(first.Text(3, 25, 4), "F8\x18\x19") << "positioned";
  session.Keys({"F8"});
  ASSERT_TRUE(session.WaitForTextAt(28, 7, "Enter Envelope Number: "));
  session.Type("12");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(14, 5, "Smith          "));
  Screen shown = session.Capture();
  EXPECT_EQ(shown.Text(25, 17, 15), "25.00          ");
  EXPECT_EQ(shown.Text(63, 17, 15), "12.50          ");
  EXPECT_EQ(shown.Text(40, 19, 20), "12/20/26, Sunday 51 ");

  // Edit: a new name and number, and a gift for Sunday 51.
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(30, 24, "--- EDIT ACCOUNT ---"));
  session.Type("Smythe");
  session.Keys({"Enter"});
  session.Type("15");
  session.Keys({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"});
  session.Type("5.25");
  ASSERT_TRUE(session.WaitForTextAt(23, 21, "5.25"));
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(29, 24, "--- BROWSE ACCOUNTS ---"));
  ASSERT_TRUE(session.WaitForTextAt(14, 5, "Smythe         "));
  shown = session.Capture();
  EXPECT_EQ(shown.Text(65, 5, 4), "15  ");
  EXPECT_EQ(shown.Text(23, 21, 15), "5.25           ");

  // Find Adams by name and delete the account.
  session.Keys({"F8"});
  ASSERT_TRUE(session.WaitForTextAt(28, 7, "Enter Envelope Number: "));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(25, 7, "Enter Last Name: "));
  session.Type("adams");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(14, 5, "Adams          "));
  session.Keys({"M-d"});
  ASSERT_TRUE(session.WaitForTextAt(28, 7, "Delete This Account (Y/N)? N"));
  session.Type("y");
  ASSERT_TRUE(session.WaitForTextAt(14, 5, std::string(15, ' ')));
  EXPECT_EQ(session.Capture().Text(3, 25, 4), "F8  ") << "not positioned";

  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  ASSERT_TRUE(LogOffAndQuit(session));

  // The data file: Smythe at record 1, record 2 freed.
  const std::vector<uint8_t> data = ReadBytes(program.Path + "/TITHORA.DAT");
  ASSERT_EQ(data.size(), 3u * 775);
  EXPECT_EQ(Int32At(data, 0), 2) << "FreeListHead: the deleted record";
  EXPECT_EQ(Int32At(data, 4), 1) << "FreeCount";
  EXPECT_EQ(Int32At(data, 2 * 775), -1) << "the deleted record ends the free list";
  const size_t r = 775;
  EXPECT_EQ(Int32At(data, r), 0);
  EXPECT_EQ(CountedTextAt(data, r + 4), "15");
  EXPECT_EQ(CountedTextAt(data, r + 9), "Smythe");
  EXPECT_EQ(CountedTextAt(data, r + 25), "John");
  EXPECT_EQ(CountedTextAt(data, r + 51), "1 Main St");
  EXPECT_EQ(CountedTextAt(data, r + 92), "Springfield");
  EXPECT_EQ(CountedTextAt(data, r + 113), "IL");
  EXPECT_EQ(CountedTextAt(data, r + 116), "62701");
  EXPECT_EQ(BytesAt(data, r + 127, 6), (std::vector<uint8_t>{0x84, 0, 0, 0, 0, 0x48})) << "Building pledge 12.5";
  EXPECT_EQ(BytesAt(data, r + 451, 6), (std::vector<uint8_t>{0x85, 0, 0, 0, 0, 0x48})) << "General pledge 25";
  EXPECT_EQ(BytesAt(data, r + 451 + 6 * 51, 6), (std::vector<uint8_t>{0x83, 0, 0, 0, 0, 0x28})) << "General gift 5.25";
  EXPECT_EQ(BytesAt(data, r + 127 + 6 * 51, 6), std::vector<uint8_t>(6, 0)) << "no Building gift";

  // Both indexes hold exactly the one account's keys.
  EXPECT_EQ(IndexEntries(program.Path + "/TITHORA.NBR", store::kNumberKeyLength, false),
            (std::vector<IndexEntry>{{"  15", 1}}));
  EXPECT_EQ(IndexEntries(program.Path + "/TITHORA.NAM", store::kNameKeyLength, true),
            (std::vector<IndexEntry>{{"SMYTHE         ", 1}}));
}

// A write past the file-size limit fails as a full disk does: the fatal
// error of the file layer, its report, the files closed and exit code 0;
// the limit's signal does not kill the program.
TEST(Accounts, AWritePastTheFileSizeLimitIsTheFileLayersFatalError) {
  TestDirectory program;
  WriteInstallation(program.Path);
  SessionOptions options = TithoraIn(program.Path);
  options.FileSizeLimitBlocks = 1;  // 512 bytes: no account fits after the data file's header
  Session session(options);
  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
  ASSERT_TRUE(AddSmithWithEnvelope12(session));
  ASSERT_TRUE(session.WaitForText("Turbo Access Error"));
  EXPECT_TRUE(session.Capture().Contains("101"));
  session.Keys({"Space"});
  EXPECT_EQ(session.WaitForExit(), 0);
  // The line on the standard error once the terminal is given back.
  EXPECT_TRUE(session.WaitForText("TITHORA.EXE: the account files' fatal error 101: Disk write error in"));
  std::vector<uint8_t> report = ReadBytes(program.Path + "/TACCESS.ERR");
  EXPECT_NE(std::string(report.begin(), report.end()).find("101"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(program.Path + "/TACCESS.ERR").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace e2e
