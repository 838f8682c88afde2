// The two passwords of a new installation, chosen by whoever installs it:
// no password is built into the installer or the program.
#pragma once

#include "shell/config.h"

namespace install {

// Asks for the user and the supervisor password, each typed twice and
// shown as "*", and puts their hashes into the record.  The typed texts
// are wiped as soon as they have been hashed.
void AskInitialPasswords(shell::ConfigRecord& record);

}  // namespace install
