// Kept years: the account files of a year as they stood when the new year
// was begun, kept whole in a folder of the data directory named by the
// year, so that last year's statements can still be printed in January.
//
// A kept year's folder is named "Y" and the four digits of the year
// (Y2026); when a folder of that name is there already, the first free one
// of Y2026B .. Y2026Z.  It holds TITHORA.DAT, TITHORA.NAM, TITHORA.NBR and
// TITHORA.YR, each byte for byte as it was (a data directory not yet given
// its year file gets one in the copy, with the year kept), and it is never
// written again: the files and the folder are made read-only.
//
// The copy is made in the folder Y2026.TMP: every file copied and
// committed, then the folder committed, made read-only and renamed to its
// name in one step, and the data directory committed.  So a folder with a
// kept year's name always holds a whole copy; a .TMP folder is what a kill
// left, and goes at the next log-on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace store {

// The three account files and the year file of the data path are copied
// into the kept year's folder; false, with the reason in problem (the
// operating system's words), when the copy cannot be made whole; nothing
// of it is left then.  folderName receives the name of the kept year's
// folder ("Y2026").  A folder of the year that holds the same bytes
// already (a clearing that failed after its copy) is used again, never
// copied twice.
bool KeepYear(const std::string& dataPath, int year, std::string& folderName, std::string& problem);

// Removes every partial copy (Y2026.TMP) that a kill left in the data path.
void RemovePartialKeptYears(const std::string& dataPath);

// True for a kept year's folder name, whatever its letter case: Y, four
// digits, and at most one letter B..Z.
bool IsKeptYearName(std::string_view folderName);

// True when the data path is a kept year's folder (its last component).
bool IsKeptYearPath(std::string_view dataPath);

// The names of the kept years' folders of the data path, in order.
std::vector<std::string> KeptYearFolders(const std::string& dataPath);

}  // namespace store
