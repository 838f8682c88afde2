// Editing the account the browse shows: the nine fields of a new account
// and the two gifts of the browse's Sunday, in a form over the screen.  F10
// saves, moving the index entries whose keys changed; Esc cancels.  Either
// way the account is read back from its record and shown, and the index
// the browse steps is left on the edited account.
#pragma once

#include <string>

namespace accounts {

// The envelope number and last name the account had when the edit began;
// they stay while the form is run again after a refusal.
extern std::string OldEnvelopeNumber;
extern std::string OldLastName;

// F10 of the browse, while it is positioned.
void EditAccount();

// Writes the edited CurrentAccount at CurrentRecordNumber: a changed
// envelope number gets its key before the old key goes (so a number
// another account has is refused while the account keeps its entry), a
// changed last name (a change of case counts) moves its name key, then the
// record is written.  False, after the error beep and an error box, with
// nothing written, when the new number is taken or an amount cannot be
// stored.
bool ApplyAccountEdit(const std::string& oldEnvelopeNumber, const std::string& oldLastName);

}  // namespace accounts
