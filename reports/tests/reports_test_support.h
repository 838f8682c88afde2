// What the headless tests of the print tasks share: a directory of the
// test's own with empty account files opened as the program opens them, a
// set clock with the calendar computed, the church data of a congregation
// in memory, the printer layer set up as the program sets it up (LPT1 a
// regular file of the directory), and a picture on the screen, so that a
// test can see that a task gives back what its window covered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/screen.h"
#include "store/account_record.h"
#include "store/files_test_support.h"

namespace reports::testing {

class PrintTaskTest : public store::testing::FilesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the clock to a day (10:00) and computes the calendar again.
  static void SetToday(int year, int month, int day);

  // Everything printed into LPT1 so far.
  static std::string Printed();

  // The bytes of the three account files on disk.
  static std::vector<uint8_t> AccountFileBytes();

  bool ScreenAsBefore() const { return host::Display() == before_; }

  host::ScreenImage before_;
};

// An account with its address; pledges and gifts are set on the record.
store::AccountRecord Contributor(std::string envelope, std::string lastName, std::string firstName = "",
                                 std::string street = "", std::string city = "", std::string state = "",
                                 std::string zip = "");

// Stores an account in the open account files, with both keys; its record
// number.
int32_t AddContributor(const store::AccountRecord& account);

// A printed line: each text placed at its column, with blanks before it.
struct Placed {
  int Column;
  std::string Text;
};
std::string LineOf(std::initializer_list<Placed> texts);

}  // namespace reports::testing
