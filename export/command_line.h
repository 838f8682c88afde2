// The command line of tithora-export:
//
//   tithora-export [-C DIR] accounts [-o FILE]
//   tithora-export [-C DIR] sundays [-o FILE]
//   tithora-export [-C DIR] pdf [LPT1] [--a4] [-o FILE.pdf]
//   tithora-export [-C DIR] chart [-o FILE.png|FILE.svg|FILE.pdf]
//   tithora-export [-C DIR] backup -o FILE.tar.gz
//
// The installation is the working directory, or DIR; FILE and a named LPT1
// are taken from the directory the command was given in.  Without -o the
// result goes to the standard output (a PDF or a picture not onto a
// terminal).  Errors are one line on the standard error; the exit statuses
// are tithora-export's of host/exit_codes.h.
#pragma once

namespace exporter {

int RunCommandLine(int argc, const char* const* argv);

}  // namespace exporter
