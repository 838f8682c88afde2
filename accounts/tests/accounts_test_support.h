// What the headless tests of account maintenance share: a fresh machine and
// a directory of empty account files, opened as the program opens them,
// with the calendar computed from a set clock; accounts stored as the add
// task stores them; the entries of an index and the bytes of a file.
#pragma once

#include "store/files_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/clock.h"
#include "store/index_file.h"

namespace accounts::testing {

// Tuesday 22 December 2026: Sunday 51 of a year of 52 Sundays.
constexpr host::LocalTime kDefaultClock{2026, 12, 22, 10, 0, 0, 2};

// A fresh working directory (store::testing::FilesTest) holding empty
// account files, opened as the program opens them.
class AccountsTest : public store::testing::FilesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the clock and computes the calendar again.
  void SetToday(const host::LocalTime& time);

  // The host path of an account file of the test's directory.
  std::string FilePath(const char* baseName) const;

};

using store::testing::BytesAt;
using store::testing::CountedTextAt;
using store::testing::Int32At;
using store::testing::ReadBytes;

struct NewAccount {
  std::string EnvelopeNumber;
  std::string LastName;
  std::string FirstName = "";
  double GeneralPledge = 0;
  double BuildingPledge = 0;
  int GiftSunday = 1;  // the Sunday of the two gifts
  double GeneralGift = 0;
  double BuildingGift = 0;
};

// Stores an account through StoreNewAccount; its record number.
int32_t AddAccount(const NewAccount& account);

struct IndexEntry {
  std::string Key;
  int32_t Record;
  bool operator==(const IndexEntry&) const = default;
};
void PrintTo(const IndexEntry& entry, std::ostream* out);

// Every entry of an index in key order, walked with NextKey from no
// position; the index is left without a position.
std::vector<IndexEntry> IndexEntries(store::IndexControl& index);


// The envelope number and last name the screen shows, and the Sunday label.
std::string ShownEnvelope(int snapshot = -1);
std::string ShownLastName(int snapshot = -1);

}  // namespace accounts::testing
