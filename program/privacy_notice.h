// The notice of a data directory open to others.  The files of the data
// directory hold the donors' names, addresses and gifts; an installation
// made private keeps them to their owner, but a directory or a file made
// before, or opened since, can be read by every account of the machine.
// The supervisor, who can close them, is told once per run of the program,
// at the first log-on that finds them open, with the command that closes
// them; nothing is changed behind the supervisor's back.
#pragma once

#include <string>

namespace program {

// True when the host directory, or an entry of it, grants any access to
// the group or to others.  A program file (a regular file its owner may
// run) is no data file and is left out.
bool OpenToOthers(const std::string& hostDirectory);

// The command that closes the directory and its files to everyone but
// their owner.
std::string CloseToOthersCommand(const std::string& hostDirectory);

// Shows the notice when the data directory of DataPath is open to others
// and the notice was not shown before in this run, then waits for a key.
void NoticeDataOpenToOthers();

}  // namespace program
