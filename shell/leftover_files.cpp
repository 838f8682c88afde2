// The list of temporary files and their removal.
#include "shell/leftover_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// The files a restore writes under NAME.restoring: in the data directory
// (besides the kept years' folders) and in the installation directory.
constexpr const char* kRestoredDataFiles[] = {
    store::kDataFileName,         store::kNameIndexFileName,     store::kNumberIndexFileName,
    store::kRecordsYearFileName,  store::kImportJournalFileName,
};
constexpr const char* kRestoredInstallationFiles[] = {
    kConfigFileName,
    kClosingParagraphFileName,
};

bool SameNameAnyCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// Removes what a killed restore left under NAME.restoring in the host
// directory: the files named, and kept years' folders when keptYears.
// Only the temporary name is looked at, never the file in place.
template <size_t N>
void RemoveRestoringFiles(const std::string& directory, const char* const (&names)[N], bool keptYears) {
  namespace fs = std::filesystem;
  if (directory.empty()) return;
  const std::string_view suffix = kRestoringSuffix;
  std::error_code ignored;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - suffix.size());
    if (std::any_of(std::begin(names), std::end(names), [&](const char* n) { return SameNameAnyCase(stem, n); }) ||
        (keptYears && store::IsKeptYearName(stem)))
      found.push_back(entry.path());
  }
  for (const fs::path& path : found) {
    // A link goes itself, never what it names; a kept year's folder is
    // read-only once whole and lets its files go only when writable.
    const fs::file_status status = fs::symlink_status(path, ignored);
    if (fs::is_directory(status)) ::chmod(path.c_str(), S_IRWXU);
    fs::remove_all(path, ignored);
  }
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
    RemoveRestoringFiles(host::HostPath(dataPath + "."), kRestoredDataFiles, true);
  }
  for (const std::string& name : kInstallationLeftovers) host::RemoveDosFile(name);
  RemovePartialPrintJobs();
  RemoveRestoringFiles(host::HostPath("."), kRestoredInstallationFiles, false);
}

}  // namespace shell
