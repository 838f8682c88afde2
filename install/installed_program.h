// The TITHORA.EXE of an installed package.  A package installs the
// installer on the PATH and TITHORA.EXE in a directory of its own, at a
// fixed place relative to the installer (TITHORA_PROGRAM_FROM_INSTALLER,
// set by the build from the install directories).  An installer started
// from there makes each installation's TITHORA.EXE a symbolic link to the
// installed program, so that an upgrade of the package reaches every
// installation made before it.  Started anywhere else (the build tree),
// it finds no installed program and copies TITHORA.EXE as before.
#pragma once

#include <string>
#include <string_view>

namespace install {

// The absolute host path of the installed TITHORA.EXE beside the running
// installer (symbolic links resolved), or empty when there is none.
std::string InstalledProgramPath();

// Makes the destination (a DOS name) a symbolic link to the program (a
// host path), replacing a file or link that is there; a destination that
// is the program itself is left as it is.  Ends the installer with
// "Installation failed....." when the link cannot be made.
void LinkProgramFile(const std::string& program, std::string_view destination);

}  // namespace install
