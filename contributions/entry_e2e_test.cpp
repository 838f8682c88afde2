// Contribution entry on a real terminal: envelopes entered through the
// user menu of TITHORA.EXE, and the gifts read back from TITHORA.DAT once
// the program has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contributions/contributions_test_support.h"
#include "kit/form.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "tests/e2e/e2e_test_support.h"

namespace contributions::testing {
namespace {

using e2e::Screen;
using e2e::Session;

constexpr int kSunday = 51;  // of 22 December 2026, the session's date
const std::string kEmptyNumber(4, '\xFA');

// An installation whose account files hold the accounts, in this order
// (record 1 first), before the program starts.
void InstallWithAccounts(const std::string& directory, const std::vector<store::AccountRecord>& accounts) {
  e2e::WriteInstallation(directory);
  store::StartAccessLayer();
  store::OpenFile(store::AccountDataFile, directory + "/" + store::kDataFileName, store::kAccountRecordLength);
  store::OpenIndex(store::NameIndex, directory + "/" + store::kNameIndexFileName, store::kNameKeyLength, true);
  store::OpenIndex(store::NumberIndex, directory + "/" + store::kNumberIndexFileName, store::kNumberKeyLength, false);
  for (const store::AccountRecord& account : accounts) AddAccount(account);
  store::CloseFile(store::AccountDataFile);
  store::CloseIndex(store::NameIndex);
  store::CloseIndex(store::NumberIndex);
}

// The envelope-number prompt, empty: the envelope before is done, and the
// keys typed during the pause after it have been discarded.
::testing::AssertionResult EnvelopePrompt(Session& session) {
  return session.WaitForTextAt(26, 10, "Enter Envelope Number: " + kEmptyNumber);
}

// Logs on as a user and chooses "add Contributions".
::testing::AssertionResult StartEntry(Session& session) {
  ::testing::AssertionResult logOn = e2e::LogOn(session, "pews");
  if (!logOn) return logOn;
  ::testing::AssertionResult menu = session.WaitForText("User Main Menu");
  if (!menu) return menu;
  session.Type("c");
  return EnvelopePrompt(session);
}

// Ends the entry, logs off and ends the program.
void Leave(Session& session) {
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText(e2e::kLogOnPrompt));
  session.Keys({"M-x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

void Envelope(Session& session, std::string_view number, std::string_view general, std::string_view building) {
  session.Type(number);
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(16, 13, "General Fund:"));
  session.Type(general);
  session.Keys({"Enter"});
  session.Type(building);
  session.Keys({"F10"});
  ASSERT_TRUE(EnvelopePrompt(session));
}

store::Real6 Gift(const std::string& directory, int32_t n, size_t fund, int sunday) {
  return GiftBytes(RecordOnDisk(directory + "/" + store::kDataFileName, n), fund, sunday);
}

TEST(ContributionEntry, EnvelopesByNumberAddUpInTheDataFile) {
  e2e::TestDirectory program;
  InstallWithAccounts(program.Path, {Account("7", "Smith", "John"), Account("A7", "Ayers", "Al")});
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(StartEntry(session));
  Screen s = session.Capture();
  EXPECT_EQ(s.Text(20, 8, 41), "ADD CONTRIBUTIONS FOR 12/20/26, Sunday 51") << s.Dump();
  EXPECT_EQ(s.Text(16, 15, 36), "Press Enter Key If Number is Unknown");
  EXPECT_EQ(s.Text(56, 15, 10), "Esc - Quit");

  Envelope(session, "7", "10", "2.5");
  Envelope(session, " 7", "5", "-1");
  Envelope(session, "a7", ".5", "5.");

  session.Type("007");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(29, 10, "INVALID ENVELOPE NUMBER"));
  // The notice shows once the error beep is over, so the key is not discarded.
  session.Keys({"Space"});
  ASSERT_TRUE(EnvelopePrompt(session));
  Leave(session);

  using store::kBuildingFundOffset;
  using store::kGeneralFundOffset;
  EXPECT_EQ(Gift(program.Path, 1, kGeneralFundOffset, kSunday), Real6Of(15));
  EXPECT_EQ(Gift(program.Path, 1, kBuildingFundOffset, kSunday), Real6Of(1.5));
  EXPECT_EQ(Gift(program.Path, 2, kGeneralFundOffset, kSunday), Real6Of(0.5));
  EXPECT_EQ(Gift(program.Path, 2, kBuildingFundOffset, kSunday), Real6Of(5));
}

TEST(ContributionEntry, ByNameOnAnotherSundayWithARefusedAmount) {
  e2e::TestDirectory program;
  InstallWithAccounts(program.Path,
                      {Account("1", "Smith", "John"), Account("12", "smith", "Mary"), Account("3", "Taylor", "Tom")});
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(StartEntry(session));
  std::vector<uint8_t> john = RecordOnDisk(program.Path + "/" + store::kDataFileName, 1);

  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(24, 10, "Enter Last Name: "));
  session.Type("SMITH");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(28, 11, "John"));
  session.Keys({"Up"});
  ASSERT_TRUE(session.WaitForTextAt(28, 11, "Mary"));
  session.Keys({"Up", "F10"});  // the up arrow at the last Smith keeps Mary
  ASSERT_TRUE(session.WaitForTextAt(16, 13, "General Fund:"));
  EXPECT_EQ(session.Capture().Text(28, 11, 4), "Mary");

  session.Keys({"C-Right"});
  ASSERT_TRUE(session.WaitForTextAt(42, 8, "12/27/26, Sunday 52"));
  session.Keys({"C-Right", "C-Left", "C-Right"});  // 52 is the last Sunday of 2026
  session.Type("1E99");
  session.Keys({"F10"});
  ASSERT_TRUE(session.WaitForTextAt(40 - static_cast<int>(kit::kFormInvalidNumberMessage.size()) / 2, 24,
                                    kit::kFormInvalidNumberMessage));
  EXPECT_EQ(session.Capture().Text(42, 8, 19), "12/27/26, Sunday 52");
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitUntil([](const Screen& x) { return !x.Contains("Invalid number"); }, "the message gone"));
  session.Keys({"M-d"});
  session.Type("20");
  session.Keys({"F10"});
  ASSERT_TRUE(EnvelopePrompt(session));
  EXPECT_EQ(session.Capture().Text(42, 8, 19), "12/27/26, Sunday 52") << "the Sunday stays for the next envelope";

  session.Type("1");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(16, 13, "General Fund:"));
  session.Type("30");
  session.Keys({"Escape"});
  ASSERT_TRUE(EnvelopePrompt(session));

  // The next run of the entry starts at this week's Sunday again.
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("User Main Menu"));
  session.Type("c");
  ASSERT_TRUE(EnvelopePrompt(session));
  EXPECT_EQ(session.Capture().Text(42, 8, 19), "12/20/26, Sunday 51");
  Leave(session);

  EXPECT_EQ(Gift(program.Path, 2, store::kGeneralFundOffset, 52), Real6Of(20));
  EXPECT_EQ(Gift(program.Path, 2, store::kGeneralFundOffset, kSunday), Real6Of(0));
  EXPECT_EQ(RecordOnDisk(program.Path + "/" + store::kDataFileName, 1), john) << "Esc in the form wrote nothing";
}

// A name with a letter beyond ASCII, typed in the terminal's UTF-8: the
// letter is its PC code (ü is 129), as the name is stored; a character the
// PC set lacks (the euro sign) is refused.
TEST(ContributionEntry, ANameWithALetterBeyondAsciiIsFoundAsTyped) {
  e2e::TestDirectory program;
  InstallWithAccounts(program.Path, {Account("1", "Muller", "Max"), Account("2", "M\x81ller", "Anna")});
  Session session(e2e::TithoraIn(program.Path));
  ASSERT_TRUE(StartEntry(session));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(24, 10, "Enter Last Name: "));
  session.Type("M\u00FC\u20ACller");
  ASSERT_TRUE(session.WaitForTextAt(41, 10, "M\x81ller"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitForTextAt(28, 11, "Anna"));
  session.Keys({"Escape"});
  ASSERT_TRUE(EnvelopePrompt(session));
  Leave(session);
}

}  // namespace
}  // namespace contributions::testing
