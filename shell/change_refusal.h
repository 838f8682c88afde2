// What refuses a change of the accounts before a task begins: every change
// to a kept year, whose files are only read, or to a data directory that
// cannot be written (the log-on has said so); Sunday entry and the new
// year while the records' year is unknown; and Sunday entry while the
// clock is in another year than the records (a gift of one year must never
// land in another year's Sunday).  Each refusal sounds the error beep and
// shows in the error box why.
#pragma once

namespace shell {

// True, after the box, when the accounts may not be added to or changed:
// adding and editing accounts, deleting them, the index repair and the new
// year are refused then.
bool ChangeRefused();

// The refusal while the records' year is unknown (shell::RecordsYearUnknown).
constexpr char kYearUnknownRefusal[] = "RECORDS' YEAR UNKNOWN - SEE SUPERVISOR";

// True, after the box, while the records' year is unknown: Sunday entry
// and the new year are refused then.
bool YearUnknownRefused();

// True, after the box, when Sunday entry must not run: a change refused,
// the records' year unknown, or the clock in another year than the records.
bool EntryRefusedForTheYear();

}  // namespace shell
