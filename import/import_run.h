// One import into the installation of the working directory, all or
// nothing:
//
//   - the data directory's lock is taken as TITHORA.EXE takes it
//     (exclusive), so nothing else works on the files meanwhile; a kept
//     year and a records' year that is not certain are refused;
//   - a file whose digest the journal (IMPORTS.LOG) holds is refused
//     unless again is given;
//   - every row is read and checked while the new data file is written
//     aside (TEMPFUND.DBF, every record of the old one at its number, the
//     new accounts after them); when any row is bad, or for a dry run, it
//     is removed and nothing has changed;
//   - else the new journal is written aside, the data file renamed into
//     place, then the journal, then both indexes rebuilt from it, each as
//     the new year puts its own, so that a kill at any moment leaves the
//     records as they were or as imported (indexes that lag are rebuilt by
//     the next log-on).
//
// Errors go to the standard error, one line for each bad field
// ("FILE:LINE: column "HEADER": "VALUE" why"), the summary to the standard
// output: the accounts added and updated, the gifts of each Sunday and
// fund, the totals.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "import/field_texts.h"

namespace importer {

enum class ImportKind { Accounts, Gifts };

struct ImportOptions {
  ImportKind Kind = ImportKind::Accounts;
  std::string File;       // the host path to read
  std::string ShownName;  // the name as it was given
  std::vector<std::pair<std::string, std::string>> Columns;  // HEADER=field
  std::vector<std::pair<std::string, std::string>> Funds;    // VALUE=general|building
  DateForm Dates = DateForm::Iso;
  bool Update = false;
  bool ByName = false;
  bool DryRun = false;
  bool Again = false;
  bool DecimalComma = false;
};

// The exit status: host::kExitNormal, kExitImportRefused for bad rows or a
// refused file, kExitDataFilesInUse.
int RunImport(const ImportOptions& options);

}  // namespace importer
