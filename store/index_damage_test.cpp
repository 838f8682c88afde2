// Damaged index files end in the fatal error, naming the file and the
// record, instead of crashing or walking for ever.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using testing::Int32At;
using testing::PutInt32At;
using testing::ReadBytes;
using testing::RunToFatalError;
using testing::WriteBytes;

// Builds a sound two-level index, then for each case damages a copy of its bytes, writes it to
// disk, opens it and runs a walk, a search or a series of adds on it. The run must end in the
// fatal error naming the expected record. The damage is placed by byte offset, with helpers that
// repeat the page layout for key length 4, so a change of that layout has to be made here too.
constexpr size_t kPage = 941;

class IndexDamageTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    IndexControl index;
    MakeIndex(index, "TITHORA.NBR", 4, false);
    for (int n = 1; n <= 1000; ++n) {
      std::string key = std::to_string(n);
      // Left padding makes byte order number order, so FindSome's " 500" is one of these keys.
      key.insert(0, 4 - key.size(), ' ');
      AddKey(index, n, key);
    }
    CloseIndex(index);
    sound_ = ReadBytes("TITHORA.NBR");
    root_ = Int32At(sound_, 8);
    // The root's LeftPageRef, at offset 1 of its page; 0 would mean that the root is itself a
    // leaf.
    firstLeaf_ = Int32At(sound_, static_cast<size_t>(root_) * kPage + 1);
    records_ = static_cast<int32_t>(sound_.size() / kPage);
  }

  static size_t At(int32_t page, size_t offset = 0) { return static_cast<size_t>(page) * kPage + offset; }
  // Offset of a field of item i of a page.
  static size_t ItemAt(int32_t page, int i, size_t field) { return At(page, 5 + static_cast<size_t>(i - 1) * 13 + field); }

  std::vector<uint8_t> sound_;
  int32_t root_ = 0;
  int32_t firstLeaf_ = 0;
  int32_t records_ = 0;
};

// Every entry in key order, stopping after more steps than there are keys.
void WalkAll(IndexControl& index) {
  int32_t record = 0;
  std::string key;
  ResetIndexPosition(index);
  for (int steps = 0; steps < 5000; ++steps) {
    NextKey(index, record, key);
    if (!AccessOK) return;
  }
}

void FindSome(IndexControl& index) {
  int32_t record = 0;
  std::string key = " 500";
  FindKey(index, record, key);
}

// Keys are cut to four characters, so X1 to X999 are new and X1000 onwards are refused as repeats
// of X100 and the like. The new ones split pages and so draw on the free list.
void AddMany(IndexControl& index) {
  for (int n = 1; n <= 3000; ++n) {
    std::string key = "X" + std::to_string(n);
    AddKey(index, n, key);
  }
}

TEST_F(IndexDamageTest, EachDamageEndsInTheFatalError) {
  ASSERT_GT(root_, 0);
  ASSERT_GT(firstLeaf_, 0) << "two levels";
  const int32_t lastPage = records_ - 1;
  struct Case {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    std::function<void(IndexControl&)> Use;
    // For a reference outside the file this is the reference itself, 5000 or -3; for a reference
    // to record 0, the page that holds it.
    int32_t Record;
  };
  const Case cases[] = {
      {"page claiming 73 items", [&](std::vector<uint8_t>& b) { b[At(firstLeaf_)] = 73; }, WalkAll, firstLeaf_},
      {"root without items", [&](std::vector<uint8_t>& b) { b[At(root_)] = 0; }, FindSome, root_},
      {"child reference to record 0", [&](std::vector<uint8_t>& b) { PutInt32At(b, ItemAt(root_, 1, 4), 0); }, WalkAll,
       root_},
      {"child reference outside the file", [&](std::vector<uint8_t>& b) { PutInt32At(b, ItemAt(root_, 1, 4), 5000); },
       WalkAll, 5000},
      {"negative child reference", [&](std::vector<uint8_t>& b) { PutInt32At(b, At(root_, 1), -3); }, WalkAll, -3},
      {"root outside the file", [&](std::vector<uint8_t>& b) { PutInt32At(b, 8, 9999); }, FindSome, 9999},
      {"tree in a loop", [&](std::vector<uint8_t>& b) { PutInt32At(b, At(root_, 1), root_); }, WalkAll, root_},
      {"entry of record 0", [&](std::vector<uint8_t>& b) { PutInt32At(b, ItemAt(firstLeaf_, 2, 0), 0); }, WalkAll,
       firstLeaf_},
      {"file cut short", [&](std::vector<uint8_t>& b) { b.resize(At(lastPage)); }, WalkAll, lastPage},
      {"free list in a loop",
       [&](std::vector<uint8_t>& b) {
         // Two zero-filled records are appended and linked to each other, with the free-list head
         // in bytes 0 to 3 and the count in bytes 4 to 7.
         b.resize(At(records_ + 2));
         PutInt32At(b, 0, records_);
         PutInt32At(b, 4, 2);
         PutInt32At(b, At(records_), records_ + 1);
         PutInt32At(b, At(records_ + 1), records_);
       },
       AddMany, records_},
      {"free list leading outside the file",
       [&](std::vector<uint8_t>& b) {
         b.resize(At(records_ + 1));
         PutInt32At(b, 0, records_);
         PutInt32At(b, 4, 1);
         PutInt32At(b, At(records_), 77777);
       },
       AddMany, 77777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = sound_;
    c.Damage(bytes);
    WriteBytes("TITHORA.NBR", bytes);
    IndexControl index;
    OpenIndex(index, "TITHORA.NBR", 4, false);
    ASSERT_TRUE(AccessOK);
    std::string report;
    EXPECT_EQ(RunToFatalError([&] { c.Use(index); }, report), 0);
    EXPECT_NE(report.find("Error 100: Disk read error\n\nFile: TITHORA.NBR\nRecord: " + std::to_string(c.Record) + "\n"),
              std::string::npos)
        << report;
    ::close(index.File.Fd);
    // The descriptor was closed directly, without CloseIndex and its writing of pages. Cached
    // pages are known by the address of File, which the next case's control may share.
    StartAccessLayer();
  }
}

}  // namespace
}  // namespace store
