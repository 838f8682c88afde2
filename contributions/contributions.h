// The weekly entry of contributions, envelope by envelope.
//
// For each envelope the user types its number, or presses Enter and types
// the last name and picks the account; the account shows at once and the
// two amounts typed are added to its gifts of EntrySunday and written to
// the data file with F10.  Esc at either prompt ends the entry, which then
// flushes the account files once.  With no account in the data file the
// entry returns at once without showing anything.
#pragma once

namespace contributions {

void EnterContributions();

}  // namespace contributions
