// The index against an in-memory model: keys added, deleted and looked up
// in ascending, descending and random order, the file read back from its
// bytes after each batch and checked against the tree rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "store/indexed_files.h"
#include "store/store_test_support.h"

namespace store {
namespace {

using testing::CheckIndexFile;
using testing::IndexEntry;

// Runs the same additions, deletions and searches against an index and a sorted std::set, and
// compares the two. Add, Delete and ExpectFind work out from the model what the index must answer
// and check AccessOK, the record and the key against it; ExpectFileMatches flushes the index and
// reads the tree back from the file. RunScenario takes one index from empty through growth,
// refused repeats, thinning and regrowth to empty again; a separate test drives the depth to four
// levels and back to two.
enum class Order { Ascending, Descending, Random };

using Entry = std::pair<std::string, int32_t>;

// Entries in the order of the index; with equal keys allowed the pair is
// unique, otherwise the key.
struct Model {
  bool Duplicates;
  std::set<Entry> Entries;

  bool Contains(const Entry& e) const {
    if (Duplicates) return Entries.count(e) != 0;
    // INT32_MIN sorts before any record number held here, so this reaches the entry of the key
    // whatever its record.
    auto it = Entries.lower_bound({e.first, INT32_MIN});
    return it != Entries.end() && it->first == e.first;
  }
  std::vector<IndexEntry> List() const {
    std::vector<IndexEntry> list;
    for (const Entry& e : Entries) list.push_back({e.first, e.second});
    return list;
  }
};

class IndexModelTest : public testing::FilesTest {
 protected:
  // A fixed seed: a failing run draws the same keys again.
  std::mt19937 random_{20261222};

  std::string RandomNumberKey() {
    static const char kChars[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key(4, ' ');
    // The terminator is left out: 37 characters give 37^4 = 1,874,161 possible keys, so a random
    // search rarely hits one of 12,000.
    for (char& c : key) c = kChars[random_() % (sizeof kChars - 1)];
    return key;
  }
  std::string RandomNameKey() {
    // A few hundred names, some much more common than others.
    static const char* kStems[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "MILLER", "DAVIS", "O'NEIL",
                                   "VAN DYKE", "LEE", "WALKER", "HALL", "ALLEN", "YOUNG", "KING", "WRIGHT"};
    int stem = static_cast<int>(random_() % 16);
    std::string name = kStems[stem];
    // A bare stem has a third of the draws, so each of the 16 averages 250 of 12,000 entries. Such
    // a run of equal keys is longer than a page of 72, and RecordRef decides the way down the
    // tree.
    if (random_() % 3 != 0) name += static_cast<char>('A' + random_() % 20);
    name.resize(15, ' ');
    return name;
  }

  std::vector<Entry> MakeEntries(bool duplicates, int count, Order order) {
    std::vector<Entry> entries;
    std::set<std::string> seenKeys;
    while (static_cast<int>(entries.size()) < count) {
      std::string key = duplicates ? RandomNameKey() : RandomNumberKey();
      // A repeated number key is thrown away and another drawn, so count entries come out with all
      // keys different; names may repeat.
      if (!duplicates && !seenKeys.insert(key).second) continue;
      entries.push_back({key, static_cast<int32_t>(1 + random_() % 1000000)});
    }
    if (order == Order::Ascending) std::sort(entries.begin(), entries.end());
    if (order == Order::Descending) std::sort(entries.rbegin(), entries.rend());
    return entries;
  }

  void ExpectFileMatches(IndexControl& index, const Model& model, int* depth = nullptr) {
    FlushIndex(index);
    EXPECT_EQ(CheckIndexFile("INDEX.IDX", index.KeyLength, index.AllowDuplicates, depth), model.List());
  }

  void Add(IndexControl& index, Model& model, const Entry& e) {
    std::string key = e.first;
    AddKey(index, e.second, key);
    // Worked out before the insert below, which would make each entry look like a repeat.
    bool expected = !model.Contains(e);
    ASSERT_EQ(AccessOK, expected) << "'" << e.first << "' " << e.second;
    if (expected) model.Entries.insert(e);
  }

  void Delete(IndexControl& index, Model& model, const Entry& e) {
    std::string key = e.first;
    int32_t record = e.second;
    DeleteKey(index, record, key);
    // With each key once the index deletes by key alone, so the model looks the key up without its
    // record.
    auto it = model.Duplicates ? model.Entries.find(e) : model.Entries.lower_bound({e.first, INT32_MIN});
    bool expected = it != model.Entries.end() && it->first == e.first && (!model.Duplicates || it->second == e.second);
    ASSERT_EQ(AccessOK, expected) << "'" << e.first << "' " << e.second;
    if (expected) {
      EXPECT_EQ(record, it->second);
      model.Entries.erase(it);
    }
  }

  // FindKey and the NextKey after it, as the model has them.
  void ExpectFind(IndexControl& index, const Model& model, const std::string& looked) {
    auto first = model.Entries.lower_bound({looked, INT32_MIN});
    int32_t record = -7;
    std::string key = looked;
    FindKey(index, record, key);
    // The entry NextKey must give. A name search that misses still returns the next greater entry
    // and goes on after it; a number search that misses leaves record at -7 and NextKey gives that
    // greater entry itself, so there next moves on only after a hit.
    auto next = first;
    if (model.Duplicates) {
      if (first == model.Entries.end()) {
        EXPECT_FALSE(AccessOK);
        EXPECT_EQ(key, looked);
      } else {
        EXPECT_EQ(AccessOK, first->first == looked);
        EXPECT_EQ(IndexEntry(key, record), IndexEntry(first->first, first->second));
        ++next;
      }
    } else {
      bool found = first != model.Entries.end() && first->first == looked;
      EXPECT_EQ(AccessOK, found) << "'" << looked << "'";
      EXPECT_EQ(record, found ? first->second : -7);
      if (found) ++next;
    }
    NextKey(index, record, key);
    EXPECT_EQ(AccessOK, next != model.Entries.end()) << "after '" << looked << "'";
    if (AccessOK && next != model.Entries.end()) {
      EXPECT_EQ(IndexEntry(key, record), IndexEntry(next->first, next->second));
    }
  }

  void RunScenario(bool duplicates, Order order, int count) {
    IndexControl index;
    MakeIndex(index, "INDEX.IDX", duplicates ? 15 : 4, duplicates);
    ASSERT_TRUE(AccessOK);
    Model model{duplicates, {}};
    std::vector<Entry> entries = MakeEntries(duplicates, count, order);
    const size_t batch = entries.size() / 4;

    for (size_t i = 0; i < entries.size(); ++i) {
      Add(index, model, entries[i]);
      // The ASSERT in Add ends Add only, so the loop has to stop by itself.
      if (HasFatalFailure()) return;
      if ((i + 1) % batch == 0) ExpectFileMatches(index, model);
    }
    // Adding them all again changes nothing.
    for (size_t i = 0; i < entries.size(); i += 7) Add(index, model, entries[i]);
    for (int i = 0; i < 300; ++i) {
      ExpectFind(index, model, entries[random_() % entries.size()].first);
      ExpectFind(index, model, duplicates ? RandomNameKey() : RandomNumberKey());
    }

    // Three of four entries go, in the same order as they came; then
    // some of them come back on the freed pages.
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i % 4 == 3) continue;
      Delete(index, model, entries[i]);
      if (HasFatalFailure()) return;
      if ((i + 1) % batch == 0) ExpectFileMatches(index, model);
    }
    ExpectFileMatches(index, model);
    // With number keys, 1,000 of these 4,000 entries (3, 15, 27 and so on) were kept above and are
    // refused; the other 3,000 return.
    for (size_t i = 0; i < entries.size(); i += 3) Add(index, model, entries[i]);
    ExpectFileMatches(index, model);
    for (int i = 0; i < 200; ++i) ExpectFind(index, model, entries[random_() % entries.size()].first);

    // Everything goes: the index is empty again, every page on the free list.
    for (const Entry& e : entries) Delete(index, model, e);
    ExpectFileMatches(index, model);
    EXPECT_EQ(index.RootPage, 0);
    CloseIndex(index);
  }
};

struct Scenario {
  const char* Name;
  bool Duplicates;
  Order KeyOrder;
};

// The fixture gets its gtest base from IndexModelTest, so WithParamInterface adds the parameter
// alone; TestWithParam would bring in a second base.
class IndexScenarioTest : public IndexModelTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(IndexScenarioTest, AgreesWithTheModel) { RunScenario(GetParam().Duplicates, GetParam().KeyOrder, 12000); }

INSTANTIATE_TEST_SUITE_P(Orders, IndexScenarioTest,
                         ::testing::Values(Scenario{"NamesAscending", true, Order::Ascending},
                                           Scenario{"NamesDescending", true, Order::Descending},
                                           Scenario{"NamesRandom", true, Order::Random},
                                           Scenario{"NumbersAscending", false, Order::Ascending},
                                           Scenario{"NumbersDescending", false, Order::Descending},
                                           Scenario{"NumbersRandom", false, Order::Random}),
                         [](const ::testing::TestParamInfo<Scenario>& scenario) { return scenario.param.Name; });

// Keys arriving in order fill every page to 36 only, so a fourth level
// comes soonest that way.
TEST_F(IndexModelTest, GrowsToAFourthLevelAndShrinksBack) {
  IndexControl index;
  MakeIndex(index, "INDEX.IDX", 4, false);
  Model model{false, {}};
  std::vector<Entry> entries;
  for (int n = 0; n < 36 * 36 * 36 * 3; ++n) {
    std::string key = "0000";
    int v = n;
    // Writes n in base 36, last digit first: 37 gives "0011". Digits sort before letters, so the
    // keys ascend with n.
    for (int i = 3; i >= 0; --i, v /= 36) key[static_cast<size_t>(i)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
    entries.push_back({key, n + 1});
  }
  for (const Entry& e : entries) {
    std::string key = e.first;
    AddKey(index, e.second, key);
    ASSERT_TRUE(AccessOK);
    model.Entries.insert(e);
  }
  int depth = 0;
  ExpectFileMatches(index, model, &depth);
  // At 37 keys to a leaf and the item above it, 139,968 keys make 3,782 leaves and 102 pages over
  // them; a root has at most 73 children, so a fourth level is needed.
  EXPECT_EQ(depth, 4);
  for (int i = 0; i < 100; ++i) ExpectFind(index, model, entries[random_() % entries.size()].first);

  std::shuffle(entries.begin(), entries.end(), random_);
  // After the shuffle the last 1% are a random 1,400 entries; cut from this list, they stay in
  // index and model.
  entries.resize(entries.size() * 99 / 100);
  for (const Entry& e : entries) Delete(index, model, e);
  ExpectFileMatches(index, model, &depth);
  // 1,400 entries are too many for one page of 72 and too few for three levels, which take at
  // least 1 + 2 * 36 + 74 * 36 = 2737.
  EXPECT_EQ(depth, 2);
  CloseIndex(index);
}

}  // namespace
}  // namespace store
