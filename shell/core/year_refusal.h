// What the records' year refuses, before a task begins: Sunday entry while
// the clock is in another year than the records (a gift of one year must
// never land in another year's Sunday), and every change to a kept year,
// whose files are only read.  Each refusal sounds the error beep and shows
// in the error box why.
#pragma once

namespace shell {

// True, after the box, when Sunday entry must not run.
bool EntryRefusedForTheYear();

// True, after the box, when the account files are those of a kept year:
// adding, editing and deleting accounts, the index repair and the new year
// are refused there.
bool ChangeRefusedInAKeptYear();

}  // namespace shell
