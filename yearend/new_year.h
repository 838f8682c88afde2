// The new year setup, "begin a new Year": clears the gifts, the gifts and
// pledges, or every account, to begin a new year.  It expects the three
// account files open, as the log-on check leaves them.
#pragma once

#include <string>

namespace yearend {

// The folder of the data directory where NewYearSetup has just kept the
// year it clears ("Y2026"); the clearing's window names it.  Empty when
// ClearYear or CreateEmptyFiles run on their own.
extern std::string KeptYearFolder;

// Keeps the year (store/kept_year.h), then clears it as chosen; when the
// year cannot be kept, nothing is cleared and the supervisor is told why.
void NewYearSetup();

// The menu and its warning: 1 gifts only, 2 gifts and pledges, 3
// everything, 4 nothing (also Esc, and any answer but Y or y).
int NewYearMenu();

// Rewrites the data file with every gift (and, with pledges, every pledge)
// set to 0; names, addresses and envelope numbers stay, and so do the
// indexes.
void ClearYear(bool withPledges);

// Replaces the three account files with empty ones.
void CreateEmptyFiles();

}  // namespace yearend
