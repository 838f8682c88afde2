// The check of the account files made at log-on: whether the two indexes
// are in step with the data file, and what damage the data file itself
// shows, so that indexes a kill or damage has put out of step are rebuilt
// before anyone works with them, and data that is gone is named.
//
// In step means: each index is a sound tree (1 to 72 items in the root,
// 36 to 72 in every other page, keys in order within and across pages,
// every leaf at one depth, no page reached twice) whose pages and free
// list together take every record of the index file once; every entry
// refers to a record of the data file that holds an account with that
// key; the name index holds one entry for each account, the number index
// one for each envelope number the accounts have.
//
// Data gone: an index entry that refers past the end of the data file, or
// a data file whose length is not a whole number of records.  An entry
// that refers to a free record, or to an account of another key, is only
// an index that lags (a kill in the middle of a change).
//
// The free list of the data file is sound when the chain from
// FreeListHead runs through free records of the file (first 4 bytes not
// 0) to its end, each once, FreeCount records long.
//
// Cost: one read of the data file in record order, in blocks, and
// one walk of each index reading each page once, with no look-up per entry
// and no string per key: the pairs (record, key) of the accounts and those
// of an index's entries are compared as two sums of a hash keyed afresh at
// each check, equal exactly when the two sets are (the entries being in
// strict order, each pair occurs once; a chance agreement of two different
// sets has odds of 2^-64).  Memory: one block of records and a bit per
// index record; the index pages are read through a read-only map of the
// file (one page per tree level where it cannot be mapped).  The one
// exception is a number index with fewer entries than there are accounts
// (two accounts share an envelope number, or an account lacks its entry):
// its entries are then held in a table (8 bytes each) and every account
// looked up in it.
//
// Damage is never fatal here; files are read directly from the disk, so
// what is there must be current (nothing changed since they were opened
// or flushed).
#pragma once

#include <cstdint>

namespace store {

struct StepFindings {
  bool NameIndexInStep = false;
  bool NumberIndexInStep = false;
  // The data file's length is not a whole number of records.
  bool DataCutShort = false;
  // Accounts the indexes name past the end of the data file: the most of
  // either index.
  int64_t AccountsGone = 0;
  bool FreeListSound = true;

  bool IndexesInStep() const { return NameIndexInStep && NumberIndexInStep; }
  bool DataGone() const { return DataCutShort || AccountsGone > 0; }
};

// Checks the data file open as dataFd against the name index nameFd and
// the number index numberFd; -1 stands for an index that is not there or
// whose header does not fit (it is then not in step and names nothing).
StepFindings CheckAccountFilesStep(int dataFd, int nameFd, int numberFd);

}  // namespace store
