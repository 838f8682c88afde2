// What the tests of the reports share: a fresh working directory
// (store::testing::FilesTest) whose LPT1 is a regular file, the printer
// layer set up as the program sets it up, and the bytes printed so far;
// the printed page of the contribution analysis, laid out on its own; for
// the print tasks over accounts, open account files, the accounts stored
// in them and the lines a statement is expected to print.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/printer_device.h"
#include "host/screen.h"
#include "reports/printer.h"
#include "shell/config.h"
#include "store/account_record.h"
#include "store/store_test_support.h"

namespace reports::testing {

class PrintTest : public store::testing::FilesTest {
 protected:
  void TearDown() override {
    host::ClosePrinterDevice();
    FilesTest::TearDown();
  }

  // OpenPrinter and the rest of the program's start-up for the printer,
  // on LPT1 whatever queue the environment names, the keyboard looked at
  // before every character as the one-character contract has it.
  static void StartPrinterAsTheProgram() {
    ::unsetenv("TITHORA_PRINTER");
    OpenPrinter();
    SetKeyHook(CancelPrintingHook);
    SetPrintLayout("", 0, 80);
    SetKeyTestInterval(0);
  }

  // What has reached LPT1 (a task completes its output when it ends).
  static std::string Printed() {
    std::ifstream in("LPT1", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// A printed line: texts placed at columns, then CR LF.
inline std::string PrintedLine(std::initializer_list<std::pair<int, std::string_view>> placed) {
  std::string line;
  for (const auto& [column, text] : placed) {
    line.resize(static_cast<size_t>(column - 1), ' ');
    line += text;
  }
  return line + "\r\n";
}

// The General Fund and Building Fund figures of the eleven lines of the
// analysis, in their order; a line whose figures are empty shows its label
// only (a quarter that has not begun).
using AnalysisFigures = std::array<std::array<std::string_view, 2>, 11>;

// The printed page of the contribution analysis: five empty lines, the
// centred heads, the column heads, the lines of labels and figures with
// their empty lines between the groups, and CR FF.
inline std::string AnalysisPage(std::string_view churchName, std::string_view date, const AnalysisFigures& figures) {
  static constexpr std::string_view kLabels[] = {
      "Number Of People Pledging", "Number Of People Contributing", "Total Annual Pledge",
      "Pledges Due To Date",       "Contributions To Date",         "1st Quarter Contributions",
      "2nd Quarter Contributions", "3rd Quarter Contributions",     "4th Quarter Contributions",
      "Average Weekly Pledge",     "Average Weekly Contribution"};
  auto centred = [](std::string_view text) {
    return PrintedLine({{40 - static_cast<int>(text.size()) / 2, text}}) + "\r\n";
  };
  std::string page = "\r\n\r\n\r\n\r\n\r\n" + centred(churchName) + centred("CONTRIBUTION ANALYSIS") +
                     centred(date) + "\r\n" + PrintedLine({{41, "General Fund"}, {60, "Building Fund"}}) +
                     PrintedLine({{41, "------------"}, {60, "-------------"}}) + "\r\n";
  for (size_t i = 0; i < figures.size(); ++i) {
    if (figures[i][0].empty())
      page += PrintedLine({{5, kLabels[i]}});
    else
      page += PrintedLine({{5, kLabels[i]}, {41, figures[i][0]}, {61, figures[i][1]}});
    if (i == 1 || i == 4 || i == 8) page += "\r\n";
  }
  return page + "\r\f";
}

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

// Printed lines one after the other, each ended already (PrintedLine, or
// "\r\n" for an empty line).
std::string Lines(std::initializer_list<std::string> lines);

// An amount as it stands in its 12 columns.
std::string Amount(const std::string& text);

// The church of the tests: First Church of Springfield, 100 Church St,
// Springfield, IL 62701, phone 555-1234.
void SetTestChurch(shell::ConfigRecord& config);

// Lines 1 to 22 of a statement for the church of the tests, with line 8,
// the date line (a PrintedLine), as given.
std::string StatementHead(const std::string& dateLine, const std::string& envelope, const std::string& name,
                          const std::string& street, const std::string& cityLine);

}  // namespace reports::testing
