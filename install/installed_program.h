// The program file of a new installation and where it comes from.
//
// A package installs the installer on the PATH and TITHORA.EXE in a
// directory of its own, at a fixed place relative to the installer
// (TITHORA_PROGRAM_FROM_INSTALLER, set by the build from the install
// directories).  An installer started from there makes each
// installation's TITHORA.EXE a symbolic link to the installed program, so
// that an upgrade of the package reaches every installation made before
// it.  Started anywhere else (the build tree) it copies a TITHORA.EXE: the
// one named (in the working directory, or on drive A:), else the one
// beside the installer itself.
#pragma once

#include <string>
#include <string_view>

namespace install {

constexpr char kProgramFileName[] = "TITHORA.EXE";

struct ProgramSource {
  std::string LinkTo;    // the installed program's host path; empty when copied
  int CopyFrom = -1;     // the open file that is copied
};

// The absolute host path of the installed TITHORA.EXE beside the running
// installer (symbolic links resolved), or empty when there is none.
std::string InstalledProgramPath();

// Finds the program file before anything is made; ends the installer with
// "Installation failed....." when there is none to link or copy.
ProgramSource FindProgramSource(std::string_view copySource);

// Puts the program file at staged (a DOS name of the temporary folder).
// When the installation's file there now (target) is the source itself,
// nothing is put: the rename of the others leaves it as it is.
void PlaceProgramFile(const ProgramSource& source, std::string_view staged, std::string_view target);

// In an installation made before: makes programFile a link to the
// installed program again when it is a link that points elsewhere or
// nowhere (the package was removed or moved), saying so.  Nothing when the
// installer is not the package's or the file is a copy.
void RelinkProgramFile(std::string_view programFile);

}  // namespace install
