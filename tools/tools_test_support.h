// What the tests of the demo share: the make_demo that the build made, run
// as a program of its own; the account files of a demo folder as the
// program opens them; and, for end-to-end tests, the demo installation in
// the real program.
//
// The account files: store::OpenAccountFiles with the DataPath that
// LoadConfig took from the folder's TITHORA.CFG, and the store's own
// independent reader of index files (store/store_test_support.h) over both
// indexes.
//
// The demo in the real program: a demo folder made by make_demo in a
// directory of the test's own, TITHORA.EXE started there on the same date,
// and the steps of a visit to it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "store/store_test_support.h"
#include "tests/e2e/e2e_test_support.h"

namespace tools::testing {

struct MakeDemoResult {
  int ExitCode = -1;   // -1 when it did not end by itself
  std::string Output;  // standard output and error
};

// make_demo run with the arguments, its clock at the demo's date.
MakeDemoResult RunMakeDemo(const std::vector<std::string>& arguments);

// make_demo FOLDER --date DATE, which must succeed.
::testing::AssertionResult MakeDemoFolder(const std::string& folder, const std::string& date);

// In the working directory, after shell::LoadConfig: true when all three
// files opened.
bool OpenAccountFilesAsTheProgramDoes();
void CloseAccountFilesAsTheProgramDoes();

// Each index file checked against every rule of its tree; its entries in
// key order.
std::vector<store::testing::IndexEntry> CheckNameIndexFile();
std::vector<store::testing::IndexEntry> CheckNumberIndexFile();

// The date of the demo and of the program's clock.
constexpr std::string_view kDemoDate = e2e::kTestDate.substr(0, 10);

// The demo folder inside a TestDirectory; made at once.
struct DemoFolder {
  DemoFolder();
  e2e::TestDirectory Directory;
  std::string Path;
};

e2e::SessionOptions TithoraInDemo(const DemoFolder& demo);

// From the title screen to the menu of the level, and back by Esc.
::testing::AssertionResult LogOnAsUser(e2e::Session& session);
::testing::AssertionResult LogOnAsSupervisor(e2e::Session& session);
::testing::AssertionResult LogOff(e2e::Session& session);

}  // namespace tools::testing
