// The import journal of a data directory, IMPORTS.LOG: a text file, one
// line for each file tithora-import has brought in (what a line holds is
// the import's own).  It is private (0600), never followed through a
// symbolic link, and written whole.
//
// An import replaces TITHORA.DAT and IMPORTS.LOG, two renames that cannot
// be one step.  So the new journal is written as TEMPIMP.LOG only after the
// new data file TEMPFUND.DBF has been made, and renamed over IMPORTS.LOG
// only after TEMPFUND.DBF has become TITHORA.DAT.  Whoever takes the lock
// next settles what a kill left: a TEMPIMP.LOG beside a TEMPFUND.DBF
// belongs to an import never put in place (it goes), one without it to an
// import whose data file is in place (it is put in place too).
#pragma once

#include <string>

namespace store {

// The journal's text; empty when there is none.  False, errno set, when it
// is there but cannot be read (a link is refused, ELOOP).
bool ReadImportJournal(const std::string& dataPath, std::string& text);

// Writes TEMPIMP.LOG whole and committed; false, errno set, on failure
// (nothing of it is left then).
bool PrepareNewImportJournal(const std::string& dataPath, const std::string& text);
// Renames TEMPIMP.LOG over IMPORTS.LOG and commits the directory.
bool PutNewImportJournalInPlace(const std::string& dataPath);

// After a kill in the middle of an import: TEMPIMP.LOG is put in place or
// removed (see above).
void SettleNewImportJournal(const std::string& dataPath);

}  // namespace store
