// The files of a new installation: the program file copied, the
// configuration file written, the three account files made empty.
//
// Each returns normally when its file is in place and ends the installer
// with the reason and "Installation failed....." when the file cannot be
// made; a failure
// that the installation cannot report that way (writing or closing the
// configuration file) is a run-time error, and any other failure of the
// account-file layer its fatal error.
#pragma once

#include <string>
#include <string_view>

#include "shell/config.h"

namespace install {

// Where a new installation's files go: TITHORA.EXE and TITHORA.CFG in
// the target ("C:\GIFTS", "B:"), the account files in its data folder
// ("DATA", or empty for the target itself).
struct InstallationPlaces {
  std::string Target;
  std::string DataFolder;
};

// Copies the open source file to a new destination through one buffer of
// 32,000 bytes.  Fails when the destination cannot be made, the source
// cannot be read, or a write takes fewer bytes than were read.
void CopyProgramFile(int source, std::string_view destination);

// Before anything is written: ends the installer, naming the place, when
// a place of the installation holds something no installation writes
// over: a symbolic link (the program file excepted, whose link is
// replaced), a directory in the place of a file or a file in the place of
// the data folder, a named pipe or a device.
void RefuseStrangePlaces(const InstallationPlaces& places);

// Writes the record as the one 512-byte record of the file.
void WriteConfiguration(const shell::ConfigRecord& record, std::string_view fileName);

// Before anything is written to a target: takes the lock of its data file
// as TITHORA.EXE takes it, and holds it until the installer ends.  Ends
// the installer while a program holds it (kExitDataFilesInUse), and as
// "previously installed" (exit code 0, nothing written but a program link
// made again, RelinkProgramFile) when the data file is there and holds
// records, or when anyDataFileIsPrevious and the installation there is
// whole.  One left unfinished (an index or TITHORA.CFG missing or cut
// short, no accounts) is said to be so and is made anew.
void GuardTarget(const InstallationPlaces& places, bool anyDataFileIsPrevious);

// Makes TITHORA.DAT, TITHORA.NAM and TITHORA.NBR and TITHORA.YR in the
// directory that the DOS prefix names, each after its line, and takes the
// new data file's lock.
void MakeAccountFiles(std::string_view prefix);

}  // namespace install
