// What the headless tests of the reports share: a fresh working directory
// (store::testing::FilesTest) whose LPT1 is a regular file, the printer
// layer set up as the program sets it up, and the bytes printed so far;
// for the print tasks over accounts, open account files, the accounts
// stored in them and the lines a statement is expected to print.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "host/printer_device.h"
#include "host/screen.h"
#include "reports/printer.h"
#include "shell/core/config.h"
#include "store/account_record.h"
#include "store/store_test_support.h"

namespace reports::testing {

class PrintTest : public store::testing::FilesTest {
 protected:
  void TearDown() override {
    host::ClosePrinterDevice();
    FilesTest::TearDown();
  }

  // OpenPrinter and the rest of the program's start-up for the printer.
  static void StartPrinterAsTheProgram() {
    OpenPrinter();
    SetKeyHook(CancelPrintingHook);
    SetPrintLayout("", 0, 80);
  }

  static std::string Printed() {
    std::ifstream in("LPT1", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// A print task run as the program runs it: PrintTest with empty account
// files opened as the program opens them, a set clock with the calendar
// computed, the church of the tests in memory, and a picture on the
// screen, so that a test can see that a task gives back what its window
// covered.
class PrintTaskTest : public PrintTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the clock to a day (10:00) and computes the calendar again.
  static void SetToday(int year, int month, int day);

  // The bytes of the three account files on disk.
  static std::vector<uint8_t> AccountFileBytes();

  bool ScreenAsBefore() const { return host::Display() == before_; }

  host::ScreenImage before_;
};

// Types a range into the envelope range dialog: the first number, Enter,
// the last number, F10.  An empty text keeps the number shown.
void TypeRange(const std::string& first, const std::string& last);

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

// Text lines, each ended as the printer ends a line.
std::string Lines(std::initializer_list<std::string> lines);

// An amount as it stands in its 12 columns.
std::string Amount(const std::string& text);

// The church of the tests: First Church of Springfield, 100 Church St,
// Springfield, IL 62701, phone 555-1234.
void SetTestChurch(shell::ConfigRecord& config);

// Lines 1 to 22 of a statement for the church of the tests, with line 8,
// the date line, as given.
std::string StatementHead(const std::string& dateLine, const std::string& envelope, const std::string& name,
                          const std::string& street, const std::string& cityLine);

}  // namespace reports::testing
