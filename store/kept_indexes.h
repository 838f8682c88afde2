// The index files as they were, kept aside under names of their own before
// a rebuild replaces them, when the data file has lost accounts that they
// still name: they are the only trace of those accounts.
//
// Each index gets a second name in the data directory (a hard link, or a
// copy where the file system has none): OLDNAM.NDX for TITHORA.NAM and
// OLDNBR.NDX for TITHORA.NBR, or, when that name is taken by an earlier
// one, OLDNAM2.NDX .. OLDNAM99.NDX; an earlier kept file is never
// replaced.  The rebuild then renames its new file over the real name, and
// the old one lives on under the kept name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace store {

// Keeps each index file of dataPath that is there; the names given go to
// keptNames (their DOS base names).  False when one could not be kept.
bool KeepIndexesAside(std::string_view dataPath, std::vector<std::string>& keptNames);

}  // namespace store
