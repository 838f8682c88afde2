// A ready installation for end-to-end tests, written with the program's
// own file formats: TITHORA.CFG with two passwords and a data path, and the
// three account files, empty.  The program directory is the session's work
// directory.
#pragma once

#include <string>

namespace e2e {

struct InstallationOptions {
  std::string UserPassword = "pews";
  std::string SupervisorPassword = "organ";
  // DataPath as stored: empty, the working directory; else a DOS path.
  std::string DataPath;
  // The host directory of the account files; empty: the program directory.
  std::string DataDirectory;
  bool WithDataFile = true;
  bool WithNameIndex = true;
  bool WithNumberIndex = true;
  // The records' year of the account files (TITHORA.YR); 0: no year file.
  // The sessions' clock starts in 2026.
  int RecordsYear = 2026;
};

void WriteInstallation(const std::string& programDirectory, const InstallationOptions& options = {});

}  // namespace e2e
