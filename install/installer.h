// The installer: a new installation of TITHORA on a hard disk, on two
// floppy drives or on one, as a scrolling dialogue on the console.
#pragma once

namespace install {

// Runs the whole dialogue and ends the installer: exit code 0 when it
// installed or found a previous installation, non-zero when it failed or
// was aborted (host/exit_codes.h).
[[noreturn]] void RunInstallation();

}  // namespace install
