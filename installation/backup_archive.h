// Backups of an installation: one gzip-compressed tar archive (pax format)
// of the data directory and the installation's own files, with a manifest
// of SHA-256 sums, written by tithora-export backup and put back by
// tithora-import restore.
//
// Entries, in this order, every one a regular file:
//
//   tithora-backup/MANIFEST.SHA256       one line per file that follows:
//                                        64 hex digits, two blanks, its
//                                        name below tithora-backup/
//   tithora-backup/install/TITHORA.CFG   the installation directory's
//   tithora-backup/install/STATEMNT.TXT  (when there is one)
//   tithora-backup/data/TITHORA.DAT      the data directory's account files,
//   tithora-backup/data/TITHORA.NAM      year file and import journal, those
//   tithora-backup/data/TITHORA.NBR      that are there
//   tithora-backup/data/TITHORA.YR
//   tithora-backup/data/IMPORTS.LOG
//   tithora-backup/data/Y2026/TITHORA.DAT  each kept year's files
//   ...
//
// Nothing else is taken from an archive: a name outside this list, a link,
// a folder entry or a file the manifest does not name makes it foreign,
// and a sum that does not match makes it damaged; either way nothing is
// restored.
#pragma once

#include <string>

namespace installation {

// Writes the backup of the installation of the working directory, whose
// data path is given and whose data file the caller holds open and locked
// (OpenAccountData), to the host path archivePath: made aside under
// archivePath.tmp (private, 0600) and renamed into place once whole.
// False, with the reason in problem.
bool WriteBackup(const std::string& dataPath, const std::string& archivePath, std::string& problem);

// Checks every sum of the archive at the host path, then restores it into
// the working directory: the installation's files there, the data
// directory's where the restored TITHORA.CFG's DataPath names.  A file it
// replaces is kept aside as NAME.before-restore.  host::kExitNormal, or
// kExitImportRefused or kExitDataFilesInUse with the reason in problem
// (nothing changed then).
int RestoreBackup(const std::string& archivePath, std::string& problem);

}  // namespace installation
