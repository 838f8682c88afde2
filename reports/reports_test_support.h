// What the headless tests of the reports share: a fresh working directory
// (store::testing::FilesTest) whose LPT1 is a regular file, the printer
// layer set up as the program sets it up, and the bytes printed so far.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace reports::testing
