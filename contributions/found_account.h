// Finding the account of an envelope, and showing it in the work area.
//
// An account is found by its envelope number through the number index, or
// by its last name through the name index, where the user then picks among
// the accounts of that NameKey with the arrow keys.  Keys match exactly
// (MakeKey of what was typed): "7" and " 7" find envelope 7, "007" does
// not; part of a name finds nothing.  The account found is CurrentAccount
// at CurrentRecordNumber; a search that finds nothing leaves both as they
// were.
//
// The account lines, TextColor on WindowColor, values padded to their
// widths:  "Last Name:" 16,10 value 27,10 (15);  "Envelope Number:" 45,10
// value 62,10 (4);  "First Name:" 16,11 value 28,11 (25).
#pragma once

#include <string_view>

namespace contributions {

// Reads record CurrentRecordNumber into CurrentAccount and writes its three
// values.
void ShowFoundAccount();

// The envelope number typed: true with the account shown; otherwise
// "INVALID ENVELOPE NUMBER" has been shown.
bool FindByNumber(std::string_view number);

// The last name typed: "NAME NOT FOUND", or the choice among the accounts
// of that name (up arrow the next, down arrow the previous, a short beep at
// either end; F10 accepts, Esc gives up).  True when one was accepted.
bool FindByName(std::string_view lastName);

}  // namespace contributions
