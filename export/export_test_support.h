// What the tests of the export share: an installation written with the
// program's own formats (TITHORA.CFG and a data file of given accounts, some
// deleted), accounts made from a few figures, a reader of the CSV the
// export writes, and a run of the built tithora-export.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "export/installation.h"
#include "store/account_record.h"
#include "store/store_test_support.h"

namespace exporter::testing {

// TITHORA.CFG in the working directory, passwords empty.
void WriteConfig(const std::string& churchName, const std::string& dataPath);

// The data file of that name with the accounts, in record order 1, 2, ...;
// the records listed in deleted are then deleted again.
void WriteDataFile(const std::string& dosName, const std::vector<store::AccountRecord>& accounts,
                   std::initializer_list<int32_t> deleted = {});

struct Gift {
  int Sunday;
  double General;
  double Building;
};

store::AccountRecord Account(const std::string& envelope, const std::string& lastName, double generalPledge,
                             double buildingPledge, std::initializer_list<Gift> gifts);

// Sets the headless clock to noon of a day and computes the calendar.
void SetToday(int year, int month, int day);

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
// the shell); a run that takes more than a minute is ended (status 124).
ExportRun RunExport(const std::string& directory, std::initializer_list<std::string> arguments);

}  // namespace exporter::testing
