// The records' year at log-on, once the account files are open: the
// calendar is set to the year of the data directory, a data directory made
// before the year file gets one, what a kill left of a new year is settled,
// and a clock in another year than the records is never silent.
#pragma once

namespace yearend {

// Called right after the log-on check of the account files.  The notice,
// when the clock's year is not the records' year or the files are those of
// a kept year, names both years and what to do, until a key.
void TakeUpRecordsYear();

}  // namespace yearend
