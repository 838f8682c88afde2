// The temporary files that the programs make and that a kill can leave
// behind: copies of the accounts (a whole new data file, new indexes) and
// of the settings, with names, addresses and gifts in them.  Whoever takes
// the data directory's lock next removes every one of them, whatever task
// made it, so that no stale copy of the donors outlives the next run.
//
// The names are listed once, in leftover_files.cpp: a task that makes a new
// temporary file adds its name there.
#pragma once

#include <string>

namespace shell {

// A restore writes each file whole as NAME.restoring beside its place (a
// kept year's folder as Y2026.restoring) before it renames them into
// place one by one.  What a kill leaves under that name goes; a file
// already renamed into place is the restored one and stays, and the file
// it replaced is kept as NAME.before-restore, so nothing is lost whatever
// the moment of the kill.
constexpr char kRestoringSuffix[] = ".restoring";

// Removes the temporary files of the data directory dataPath (a DOS path
// ending in "\", or empty for the working directory) and of the
// installation directory (the working directory).  To be called only by a
// program that holds the lock of the data directory's TITHORA.DAT, so that
// no other program is writing them.  A file that is not there, or cannot
// be removed, is passed over.  A new year's file that a kill left is put
// in place or removed, and partial copies of a year being kept (Y2026.TMP)
// and the files and kept years' folders of a restore still under their
// NAME.restoring go too; a kept year's folder is left as it is.  So do
// print jobs of a queue that were being drawn (PRINTnnn.TMP).
void RemoveLeftoverFiles(const std::string& dataPath);

// A queue's print job while it is drawn: kPrintJobPrefix, three digits and
// kPartialPrintJobSuffix in the installation directory; the same name with
// kKeptPrintJobSuffix once the printer has refused it whole.
constexpr char kPrintJobPrefix[] = "PRINT";
constexpr char kPartialPrintJobSuffix[] = ".TMP";
constexpr char kKeptPrintJobSuffix[] = ".PDF";

}  // namespace shell
