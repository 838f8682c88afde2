// A ready installation for end-to-end tests.
#include "tests/e2e/installation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "host/password.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/records_year.h"

namespace e2e {

// The passwords are hashed into the configuration record and that file is written first; the
// account files then go through the store layer, each made, checked and closed before the next
// step. A failed ASSERT returns from this function only, so a caller that must not run on with a
// half-made installation has to check for fatal failures itself.
void WriteInstallation(const std::string& programDirectory, const InstallationOptions& options) {
  shell::ConfigRecord config;
  config.ChurchName = "*** CHURCH DATA NOT SET ***";
  config.DataPath = options.DataPath;
  ASSERT_TRUE(host::HashPassword(options.UserPassword, config.UserPassword));
  ASSERT_TRUE(host::HashPassword(options.SupervisorPassword, config.SupervisorPassword));
  std::string configName = programDirectory + "/" + shell::kConfigFileName;
  int fd = ::open(configName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(shell::WriteConfigRecord(fd, config));
  ::close(fd);

  // DataPath is only stored in the record and does not steer where these files go; a test that
  // sets it chooses the matching host directory through DataDirectory.
  std::string data = (options.DataDirectory.empty() ? programDirectory : options.DataDirectory) + "/";
  store::StartAccessLayer();
  if (options.WithDataFile) {
    store::DataFileControl file;
    store::MakeFile(file, data + store::kDataFileName, store::kAccountRecordLength);
    ASSERT_TRUE(store::AccessOK);
    store::CloseFile(file);
  }
  if (options.WithNameIndex) {
    store::MakeIndex(store::NameIndex, data + store::kNameIndexFileName, store::kNameKeyLength, true);
    ASSERT_TRUE(store::AccessOK);
    store::CloseIndex(store::NameIndex);
  }
  if (options.WithNumberIndex) {
    store::MakeIndex(store::NumberIndex, data + store::kNumberIndexFileName, store::kNumberKeyLength, false);
    ASSERT_TRUE(store::AccessOK);
    store::CloseIndex(store::NumberIndex);
  }
  // Without a data file no year is written, whatever RecordsYear holds.
  if (options.WithDataFile && options.RecordsYear != 0) {
    ASSERT_TRUE(store::WriteRecordsYear(data, options.RecordsYear));
  }
}

}  // namespace e2e
