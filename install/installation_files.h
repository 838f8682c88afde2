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

#include <string_view>

#include "shell/config.h"

namespace install {

// Copies the source file to the destination (created, or emptied) through
// one buffer of 32,000 bytes.  Fails when either file cannot be opened,
// the source cannot be read, or a write takes fewer bytes than were read.
// A destination that is the source itself is left as it is.
void CopyProgramFile(std::string_view source, std::string_view destination);

// Writes the record as the one 512-byte record of the file.
void WriteConfiguration(const shell::ConfigRecord& record, std::string_view fileName);

// Before anything is written to a target: takes the lock of the data file
// in dataDirectory (a DOS prefix of a file name) as TITHORA.EXE takes it,
// and holds it until the installer ends.  Ends the installer while a
// program holds it (kExitDataFilesInUse), and as "previously installed"
// (exit code 0, nothing written) when the data file is there and holds
// records, or is there at all when anyDataFileIsPrevious.
void GuardTarget(std::string_view dataDirectory, std::string_view shownDirectory, bool anyDataFileIsPrevious);

// Makes and closes TITHORA.DAT, TITHORA.NAM and TITHORA.NBR, each named by
// the prefix followed by its file name, each after its line.
void MakeAccountFiles(std::string_view prefix);

}  // namespace install
