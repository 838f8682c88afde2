// The command line of tithora-import:
//
//   tithora-import [-C DIR] accounts [--update] [options] FILE.csv
//   tithora-import [-C DIR] gifts [--by-name] [--fund 'VALUE=general'] [options] FILE.csv
//   tithora-import [-C DIR] restore FILE.tar.gz
//
// options: --column 'HEADER=field', --date-format iso|us, --decimal-comma,
// --dry-run, --again.  The installation is the working directory, or DIR;
// FILE is taken from the directory the command was given in.  Errors go to
// the standard error; the exit statuses are tithora-import's of
// host/exit_codes.h.
#pragma once

namespace importer {

int RunCommandLine(int argc, const char* const* argv);

}  // namespace importer
