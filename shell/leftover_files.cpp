// The list of temporary files and their removal.
#include "shell/leftover_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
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

bool IsPartialPrintJob(const char* name) {
  const size_t prefix = std::strlen(kPrintJobPrefix);
  if (std::strlen(name) != prefix + 3 + std::strlen(kPartialPrintJobSuffix)) return false;
  if (std::strncmp(name, kPrintJobPrefix, prefix) != 0) return false;
  for (size_t i = prefix; i < prefix + 3; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return std::strcmp(name + prefix + 3, kPartialPrintJobSuffix) == 0;
}

void RemovePartialPrintJobs() {
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return;
  while (const dirent* entry = ::readdir(directory))
    if (IsPartialPrintJob(entry->d_name)) ::unlink(entry->d_name);
  ::closedir(directory);
}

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
  RemovePartialPrintJobs();
}

}  // namespace shell
