// What the tests of the export share: the installations of the tools'
// tests (installation/installation_test_support.h), a reader of the CSV the
// export writes, the fixture of the CSV tests and a run of the built
// tithora-export.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "installation/installation.h"
#include "installation/installation_test_support.h"
#include "store/account_record.h"
#include "store/store_test_support.h"
#include "tests/e2e/test_clock.h"

namespace exporter::testing {

using installation::testing::Account;
using installation::testing::Gift;
using installation::testing::SetToday;
using installation::testing::WriteConfig;
using installation::testing::WriteDataFile;

// The rows of a CSV text, each a list of its fields, as RFC 4180 reads them
// (lines ending in CR LF).
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv);

struct ExportRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// The fixture of the CSV tests: four accounts in the data file, the second
// deleted, so the physical order (12, 3, 7, A1) differs from the
// envelope-number order.  12 has a comma, quotes, a line break and a
// character above 127 in its texts; 7 a negative gift; A1 a name that
// would read as a formula and a gift on Sunday 53.
std::vector<store::AccountRecord> FixtureAccounts();

// Each test in a directory of its own; Open writes the fixture as
// TITHORA.DAT, sets the day (SetToday) and opens the data file
// (OpenAccountData).
class ExportFixture : public store::testing::FilesTest {
 protected:
  void Open(int year, int month, int day);
  void TearDown() override;
};

// Runs tithora-export in a directory with the arguments (each quoted for
// the shell), its clock starting at the date; a run that takes more than a
// minute is ended (status 124).
ExportRun RunExport(const std::string& directory, std::initializer_list<std::string> arguments,
                    std::string_view date = e2e::kTestDate);

// The same of any program.
ExportRun RunProgram(const std::string& program, const std::string& directory,
                     std::initializer_list<std::string> arguments, std::string_view date = e2e::kTestDate);

}  // namespace exporter::testing
