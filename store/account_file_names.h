// The names of the account files in the data directory, and of the files
// that stand in for them while they are rewritten whole: each is made
// complete under its temporary name and then renamed over the real one,
// so that a kill leaves either the old file or the new one.
#pragma once

namespace store {

constexpr char kDataFileName[] = "TITHORA.DAT";
constexpr char kNameIndexFileName[] = "TITHORA.NAM";
constexpr char kNumberIndexFileName[] = "TITHORA.NBR";

// The new data file of the new year setup (cleared, or empty).
constexpr char kNewDataFileName[] = "TEMPFUND.DBF";
// The index files while they are rebuilt or made empty.
constexpr char kNewNameIndexFileName[] = "TEMPNAM.NDX";
constexpr char kNewNumberIndexFileName[] = "TEMPNBR.NDX";

// The year whose Sundays the gifts of the data directory belong to
// (records_year.h), and the new one while a new year is begun.
constexpr char kRecordsYearFileName[] = "TITHORA.YR";
constexpr char kNewRecordsYearFileName[] = "TEMPYEAR.YR";
// A year file that held no year, set aside once the supervisor has given
// the year in its place.
constexpr char kSetAsideRecordsYearFileName[] = "OLDYEAR.YR";

// The journal of the files tithora-import has brought in, and its new
// text while an import is put in place (import_journal.h).
constexpr char kImportJournalFileName[] = "IMPORTS.LOG";
constexpr char kNewImportJournalFileName[] = "TEMPIMP.LOG";

// Left while index changes are not yet on the disk (change_mark.h).
constexpr char kIndexChangeMarkFileName[] = "TITHORA.CHG";

}  // namespace store
