// What the headless tests of account maintenance share: a fresh machine and
// a directory of empty account files, opened as the program opens them,
// with the calendar computed from a set clock; accounts stored as the add
// task stores them; the entries of an index and the bytes of a file; and
// scripts of keys for the browse, with what its snapshots show.
#pragma once

#include "store/store_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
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

// Two accounts that share a number, as an index repair may leave them:
// Ames, 15, at record 1 holds the number's entry; Brown at record 2 also
// has 15 on record but no number entry, and is reached by name only.
void AddTwoAccountsSharingNumber15();

using store::testing::IndexEntries;
using store::testing::IndexEntry;

// The envelope number and last name the screen (or a snapshot) shows.
std::string ShownEnvelope(int snapshot = -1);
std::string ShownLastName(int snapshot = -1);

// Scripts of keys for the browse.  Every step is followed by a snapshot, so
// a test sees the screen after each step; the snapshot also keeps the next
// key from being typed while a beep sounds (the browse discards keys typed
// meanwhile).
// Keys, then a snapshot.
void Step(std::initializer_list<int> keys);
// F8, the envelope number, Enter, then a snapshot.
void FindByNumber(std::string_view number);
// F8, Enter, the last name, Enter, then a snapshot.
void FindByName(std::string_view name);
// A key that closes an error box, then a snapshot.
void CloseBox();
// F9, the Sunday typed over the one shown, Enter, then a snapshot.
void TypeSunday(std::string_view sunday);

// Esc, then the browse run to the end of the script: every key typed is
// used and no window is left open.
void RunBrowse();

// The envelope number shown in each snapshot, in order.
std::vector<std::string> ShownEnvelopes();

// The text of the error box of a message in a snapshot, or "" when none.
std::string BoxMessage(int snapshot, std::string_view message);

}  // namespace accounts::testing
