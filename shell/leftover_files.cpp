// The list of temporary files and their removal.
#include "shell/leftover_files.h"

#include <string>

#include "host/dos_path.h"
#include "shell/config.h"
#include "store/account_file_names.h"
#include "store/import_journal.h"
#include "store/kept_year.h"
#include "store/records_year.h"

namespace shell {
namespace {

// Temporary files of the data directory: the new year's data file and the
// index files while they are rebuilt or made empty.
constexpr const char* kDataDirectoryLeftovers[] = {
    store::kNewDataFileName,
    store::kNewNameIndexFileName,
    store::kNewNumberIndexFileName,
};

// Temporary files of the installation directory: the new TITHORA.CFG of a
// save.
const std::string kInstallationLeftovers[] = {
    std::string(kConfigFileName) + kConfigTemporarySuffix,
};

}  // namespace

void RemoveLeftoverFiles(const std::string& dataPath) {
  // A kept year's folder is never written.
  if (!store::IsKeptYearPath(dataPath)) {
    // The new year's TEMPYEAR.YR and an import's TEMPIMP.LOG are settled
    // first: whether each goes into place depends on whether TEMPFUND.DBF
    // is still there.
    store::SettleNewRecordsYear(dataPath);
    store::SettleNewImportJournal(dataPath);
    for (const char* name : kDataDirectoryLeftovers) host::RemoveDosFile(dataPath + name);
    store::RemovePartialKeptYears(dataPath);
  }
  for (const std::string& name : kInstallationLeftovers) host::RemoveDosFile(name);
}

}  // namespace shell
