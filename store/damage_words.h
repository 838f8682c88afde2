// The words that name damage of the account files found at log-on, in one
// home for the log-on's windows and for tithora-export, so that both say
// the same.
#pragma once

#include <string>
#include <vector>

#include "store/index_step_check.h"

namespace store {

// What is gone from the data file and the way back, a line each (at most
// 56 characters): for findings whose DataGone() holds.
std::vector<std::string> DataGoneLines(const StepFindings& findings);

// The same lines as one sentence, for a message on one line.
std::string DataGoneSentence(const StepFindings& findings);

// Free records off the free list of the data file, put back on it (the
// lines at most 56 characters).
std::vector<std::string> RecordsOffListLines(int64_t count);

// The free list of the data file found damaged and rebuilt.
constexpr char kFreeListRebuiltLine1[] = "The list of free records of TITHORA.DAT";
constexpr char kFreeListRebuiltLine2[] = "was damaged: it has been rebuilt, and";
constexpr char kFreeListRebuiltLine3[] = "the index files with it.";

}  // namespace store
