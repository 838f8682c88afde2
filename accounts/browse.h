// Browsing the accounts one at a time on the account screen, in
// envelope-number or last-name order, with the Sunday whose gifts are
// shown, deleting the account shown and editing it.
//
// States: positioned (an account is shown and is CurrentAccount, read from
// record CurrentRecordNumber; the arrow keys, delete and edit act) or not
// positioned (the empty account is shown; those keys only beep).  A
// successful search makes the browse positioned, a deletion not
// positioned.  The order changes only through a search.
//
// The index of the current order keeps its position on the account shown,
// so the arrow keys step on from it; at either end a step beeps and the
// account shown stays (no wrap-around).  Changes reach the files as they
// are made; the files are flushed once, when the browse ends.
#pragma once

#include "store/index_file.h"

namespace accounts {

// The browse state, for one run of the browse.
extern int BrowseSunday;        // 1..53: the Sunday whose gifts are shown
extern bool BrowseByName;       // stepping the name index, else the number index
extern bool BrowsePositioned;   // set only through SetPositionMark

// The index of the current order.
store::IndexControl& BrowsedIndex();

// Shows the account: read from its record while positioned, the (empty)
// CurrentAccount as it is while not.
void ShowBrowsedAccount();

enum class StepDirection { Forward, Back };

// The key actions.
void StepAccount(StepDirection direction);  // Up: forward, Down: back
void FindAccount();                         // F8
void ChooseSunday();                        // F9
void NextSunday();                          // Right
void PreviousSunday();                      // Left
void DeleteAccount();                       // Alt-D

}  // namespace accounts
