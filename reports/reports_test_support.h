// What the tests of the reports share: a fresh working directory
// (store::testing::FilesTest) whose LPT1 is a regular file, the printer
// layer set up as the program sets it up, and the bytes printed so far;
// the printed page of the contribution analysis, laid out on its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "host/printer_device.h"
#include "reports/printer.h"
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

}  // namespace reports::testing
