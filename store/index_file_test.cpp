// Tests of index files: keys added, found, stepped through and deleted.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using testing::CheckIndexFile;
using testing::IndexEntry;
using testing::Int32At;
using testing::ReadBytes;

// Exercises two fresh indexes through the calls that add, find, step and delete: a name index with
// keys of 15 and equal keys allowed, and a number index with keys of 4, each once. NumberKey and
// NameKey pad the keys to full length, and Find and Walk turn the results left in AccessOK and the
// reference arguments into values that can be compared. Walk goes on from the position that the
// call before it left, so the order of the checks within a test matters.
std::string NumberKey(int envelope) {
  std::string text = std::to_string(envelope);
  return std::string(4 - text.size(), ' ') + text;
}

// Pads with spaces on the right, or cuts, to the 15 characters of a name key.
std::string NameKey(std::string name) {
  name.resize(15, ' ');
  return name;
}

// What FindKey gave back.
struct Found {
  bool Ok;
  int32_t Record;
  std::string Key;
  bool operator==(const Found&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << (f.Ok ? "found " : "not found ") << f.Record << " '" << f.Key << "'";
  }
};

// The key is taken by value, so what FindKey leaves in it shows in the result; a record such as -5
// passed in shows whether a miss leaves it alone.
Found Find(IndexControl& index, std::string key, int32_t record = 0) {
  FindKey(index, record, key);
  return {AccessOK, record, key};
}

class IndexFileTest : public testing::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    MakeIndex(names_, "TITHORA.NAM", 15, true);
    ASSERT_TRUE(AccessOK);
    MakeIndex(numbers_, "TITHORA.NBR", 4, false);
    ASSERT_TRUE(AccessOK);
  }
  void TearDown() override {
    // A test may have closed its index itself; a negative Fd tells that here.
    if (names_.File.Fd >= 0) CloseIndex(names_);
    if (numbers_.File.Fd >= 0) CloseIndex(numbers_);
    FilesTest::TearDown();
  }
  void AddNumber(int envelope, int32_t record) {
    std::string key = NumberKey(envelope);
    AddKey(numbers_, record, key);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(AccessOK) << envelope;
  }
  void AddName(const std::string& name, int32_t record) {
    std::string key = NameKey(name);
    AddKey(names_, record, key);
    ASSERT_TRUE(AccessOK) << name;
  }
  // Steps through the index and gives what each call returned.
  std::vector<IndexEntry> Walk(IndexControl& index, int steps, bool forward) {
    std::vector<IndexEntry> seen;
    for (int i = 0; i < steps; ++i) {
      // Set anew for each step, so that a failed one shows as "(none) unchanged" with record -1
      // when it left both alone.
      int32_t record = -1;
      std::string key = "unchanged";
      if (forward)
        NextKey(index, record, key);
      else
        PrevKey(index, record, key);
      seen.push_back(AccessOK ? IndexEntry{key, record} : IndexEntry{"(none) " + key, record});
    }
    return seen;
  }

  IndexControl names_;
  IndexControl numbers_;
};

TEST_F(IndexFileTest, NewIndexFilesAreTheHeaderAlone) {
  CloseIndex(names_);
  CloseIndex(numbers_);
  for (auto [path, length] : {std::pair{"TITHORA.NAM", 1733}, std::pair{"TITHORA.NBR", 941}}) {
    std::vector<uint8_t> expected(static_cast<size_t>(length), 0);
    // The free-list head is -1, an empty list.
    for (int i = 0; i < 4; ++i) expected[static_cast<size_t>(i)] = 0xFF;
    // RecordLength, low byte first: 941 is stored as AD 03, 1733 as C5 06.
    expected[12] = static_cast<uint8_t>(length & 0xFF);
    expected[13] = static_cast<uint8_t>(length >> 8);
    EXPECT_EQ(ReadBytes(path), expected) << path;
  }
}

TEST_F(IndexFileTest, FirstKeyMakesPageOneTheRoot) {
  AddNumber(7, 5);
  EXPECT_EQ(FileRecordCount(numbers_), 2);
  EXPECT_EQ(Int32At(ReadBytes("TITHORA.NBR"), 8), 0) << "the root reaches the header at the flush";
  FlushIndex(numbers_);
  std::vector<uint8_t> bytes = ReadBytes("TITHORA.NBR");
  ASSERT_EQ(bytes.size(), 2u * 941);
  EXPECT_EQ(Int32At(bytes, 8), 1);
  const size_t page = 941;
  EXPECT_EQ(bytes[page], 1);                 // ItemCount
  EXPECT_EQ(Int32At(bytes, page + 1), 0);    // LeftPageRef
  EXPECT_EQ(Int32At(bytes, page + 5), 5);    // RecordRef
  EXPECT_EQ(Int32At(bytes, page + 9), 0);    // ChildRef
  EXPECT_EQ(bytes[page + 13], 4);            // key length
  EXPECT_EQ(std::string(bytes.begin() + page + 14, bytes.begin() + page + 18), "   7");
}

TEST_F(IndexFileTest, EqualNamesComeInRecordOrder) {
  AddName("JONES", 4);
  AddName("SMITH", 7);
  AddName("SMITH", 3);
  AddName("ADAMS", 9);
  AddName("SMITH", 5);
  AddName("TURNER", 1);
  // SMITH is held with records 3, 5 and 7; the search lands on the lowest though 7 was added
  // first, and the walk goes on from there.
  EXPECT_EQ(Find(names_, NameKey("SMITH")), (Found{true, 3, NameKey("SMITH")}));
  EXPECT_EQ(Walk(names_, 3, true),
            (std::vector<IndexEntry>{{NameKey("SMITH"), 5}, {NameKey("SMITH"), 7}, {NameKey("TURNER"), 1}}));
}

TEST_F(IndexFileTest, NameNotFoundLeavesTheNextGreaterEntry) {
  AddName("ADAMS", 2);
  AddName("SMITH", 3);
  // A miss takes the position to SMITH itself, so PrevKey gives ADAMS. YOUNG sorts after both
  // entries: record and key stay as given and the position is none.
  EXPECT_EQ(Find(names_, NameKey("JONES")), (Found{false, 3, NameKey("SMITH")}));
  EXPECT_EQ(Walk(names_, 1, false), (std::vector<IndexEntry>{{NameKey("ADAMS"), 2}}));
  EXPECT_EQ(Find(names_, NameKey("YOUNG")), (Found{false, 0, NameKey("YOUNG")}));
  EXPECT_EQ(Walk(names_, 1, true), (std::vector<IndexEntry>{{NameKey("ADAMS"), 2}})) << "no position";
}

TEST_F(IndexFileTest, NumberNotFoundPositionsBeforeTheNextGreater) {
  for (int envelope : {12, 2, 10, 30}) AddNumber(envelope, envelope * 10);
  // Unlike the name index, a miss here gives no entry back. The position is left on 10, the entry
  // below, so that NextKey gives 12.
  EXPECT_EQ(Find(numbers_, NumberKey(11), -5), (Found{false, -5, NumberKey(11)}));
  EXPECT_EQ(Walk(numbers_, 1, true), (std::vector<IndexEntry>{{NumberKey(12), 120}}));
  EXPECT_FALSE(Find(numbers_, NumberKey(1)).Ok);
  EXPECT_EQ(Walk(numbers_, 1, true), (std::vector<IndexEntry>{{NumberKey(2), 20}})) << "nothing below: none";
  EXPECT_EQ(Find(numbers_, NumberKey(10)), (Found{true, 100, NumberKey(10)}));
  EXPECT_EQ(Walk(numbers_, 1, false), (std::vector<IndexEntry>{{NumberKey(2), 20}}));
}

TEST_F(IndexFileTest, StepsPastEitherEndGoRoundAgain) {
  for (int envelope : {1, 2, 10}) AddNumber(envelope, envelope);
  EXPECT_EQ(Walk(numbers_, 5, true), (std::vector<IndexEntry>{{NumberKey(1), 1},
                                                              {NumberKey(2), 2},
                                                              {NumberKey(10), 10},
                                                              {"(none) unchanged", -1},
                                                              {NumberKey(1), 1}}));
  ResetIndexPosition(numbers_);
  EXPECT_EQ(Walk(numbers_, 1, false), (std::vector<IndexEntry>{{NumberKey(10), 10}}));
  ResetIndexPosition(numbers_);
  // The five steps give 1, 2, 10, none and 1 again, so the position is on the first entry and the
  // next PrevKey runs off the front.
  EXPECT_EQ(Walk(numbers_, 5, true).back(), (IndexEntry{NumberKey(1), 1}));
  // After a failed step the opposite step returns to the end entry.
  EXPECT_EQ(Walk(numbers_, 2, false), (std::vector<IndexEntry>{{"(none) unchanged", -1}, {NumberKey(10), 10}}));
}

TEST_F(IndexFileTest, DuplicateEntriesAreRefused) {
  AddNumber(7, 1);
  FlushIndex(numbers_);
  std::vector<uint8_t> before = ReadBytes("TITHORA.NBR");
  std::string key = NumberKey(7);
  AddKey(numbers_, 2, key);
  EXPECT_FALSE(AccessOK);
  FlushIndex(numbers_);
  EXPECT_EQ(ReadBytes("TITHORA.NBR"), before);

  // Here the pair decides: SMITH with record 2 is new, SMITH with record 1 a second time is
  // refused.
  AddName("SMITH", 1);
  key = NameKey("SMITH");
  AddKey(names_, 2, key);
  EXPECT_TRUE(AccessOK);
  AddKey(names_, 1, key);
  EXPECT_FALSE(AccessOK);
}

TEST_F(IndexFileTest, DeleteKeyFindsTheEntryItRemoves) {
  AddNumber(7, 70);
  AddName("SMITH", 1);
  AddName("SMITH", 2);
  // Matches no entry: with each key once the deletion goes by the key alone and replaces this
  // number.
  int32_t record = 999;
  std::string key = NumberKey(7);
  DeleteKey(numbers_, record, key);
  EXPECT_TRUE(AccessOK);
  EXPECT_EQ(record, 70) << "the number index returns the record of the key";
  DeleteKey(numbers_, record, key);
  EXPECT_FALSE(AccessOK);

  record = 3;
  key = NameKey("SMITH");
  DeleteKey(names_, record, key);
  EXPECT_FALSE(AccessOK) << "the name index needs the record number too";
  record = 2;
  DeleteKey(names_, record, key);
  EXPECT_TRUE(AccessOK);
  // DeleteKey leaves no position, so the walk starts at the first entry.
  EXPECT_EQ(Walk(names_, 2, true), (std::vector<IndexEntry>{{NameKey("SMITH"), 1}, {"(none) unchanged", -1}}));
}

TEST_F(IndexFileTest, KeysAreCutInTheCallersText) {
  // Three texts with different endings name one entry, as the first four characters alone count.
  std::string key = "  123456";
  AddKey(numbers_, 1, key);
  EXPECT_EQ(key, "  12");
  key = "  12xyz";
  int32_t record = 0;
  FindKey(numbers_, record, key);
  EXPECT_TRUE(AccessOK);
  EXPECT_EQ(key, "  12");
  key = "  12-";
  DeleteKey(numbers_, record, key);
  EXPECT_TRUE(AccessOK);
  EXPECT_EQ(key, "  12");
}

TEST_F(IndexFileTest, ReopenedIndexHoldsItsEntries) {
  for (int envelope = 1; envelope <= 3000; ++envelope) AddNumber(envelope, envelope + 1);
  CloseIndex(numbers_);
  int depth = 0;
  std::vector<IndexEntry> entries = CheckIndexFile("TITHORA.NBR", 4, false, &depth);
  EXPECT_EQ(entries.size(), 3000u);
  EXPECT_EQ(depth, 3) << "3,000 ascending keys need a third level";
  OpenIndex(numbers_, "TITHORA.NBR", 4, false);
  ASSERT_TRUE(AccessOK);
  // Ascending keys split the last leaf at key 73 and again after each further 37. The 73rd split
  // comes with key 36 + 73 * 37 = 2737 and brings one item too many to a root of 72, so this key
  // is the one that made the third level.
  EXPECT_EQ(Find(numbers_, NumberKey(2737)), (Found{true, 2738, NumberKey(2737)}));
  ResetIndexPosition(numbers_);
  EXPECT_EQ(Walk(numbers_, 1, false), (std::vector<IndexEntry>{{NumberKey(3000), 3001}}));
}

}  // namespace
}  // namespace store
