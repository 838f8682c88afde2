// The amount form of one envelope: the General Fund and Building Fund
// amounts for the account found, added to its gifts of EntrySunday and
// written to the data file at once on F10.
//
// Row 13 of the work area: "General Fund:" at column 16 with its field of 8
// places at 30, "Building Fund:" at 41 with its field at 56.  Both fields
// take digits, minus, point, "E" and "e", start empty, and must read as a
// number (figures::ParseAmount; empty is 0) before the cursor leaves them or
// F10 completes the form; a text that does not, or a sum with the stored
// gift that no Real6 can hold, is refused with the form's invalid-number
// message and nothing is written.  The field under the cursor is black on
// light grey, the other TextColor on WindowColor.  Ctrl-Left and Ctrl-Right
// change EntrySunday (SundayKeyHook).  Esc abandons the envelope.
#pragma once

namespace contributions {

// Runs the form for CurrentAccount at CurrentRecordNumber.  On F10 shows
// "UPDATING", writes the record (PutRec) and pauses half a second,
// discarding the keys typed meanwhile.
void EnterAmounts();

}  // namespace contributions
