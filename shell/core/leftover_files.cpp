// The list of temporary files and their removal.
#include "shell/core/leftover_files.h"

#include <string>

#include "host/dos_path.h"
#include "shell/core/config.h"
#include "store/account_file_names.h"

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
  for (const char* name : kDataDirectoryLeftovers) host::RemoveDosFile(dataPath + name);
  for (const std::string& name : kInstallationLeftovers) host::RemoveDosFile(name);
}

}  // namespace shell
