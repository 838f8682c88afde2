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
// Every record of the data file from 1 on is an account (first 4 bytes
// 0) or a free record (first 4 bytes a chain link: -1 or a record of the
// file past the header).  A record whose first 4 bytes are neither is
// damaged: named by its number, it is no account and no free record.
//
// The free list of the data file is sound when the chain from
// FreeListHead runs through free records of the file to its end, each
// once, FreeCount records long.  Free records that a sound chain does not
// reach are off the list: a kill between the two writes of a delete (the
// record, then the header) or of an add (the header, then the record)
// leaves one so; they are put back on it.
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

#include <cstddef>
#include <cstdint>
#include <vector>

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
  // Free records the sound free list does not reach.
  int64_t RecordsOffList = 0;
  // Records neither accounts nor free, and the numbers of the first few.
  int64_t DamagedRecords = 0;
  std::vector<int32_t> FirstDamagedRecords;
  static constexpr size_t kDamagedRecordsNamed = 8;

  bool IndexesInStep() const { return NameIndexInStep && NumberIndexInStep; }
  bool DataGone() const { return DataCutShort || AccountsGone > 0 || DamagedRecords > 0; }
};

// Checks the data file open as dataFd against the name index nameFd and
// the number index numberFd; -1 stands for an index that is not there or
// whose header does not fit (it is then not in step and names nothing).
StepFindings CheckAccountFilesStep(int dataFd, int nameFd, int numberFd);

}  // namespace store
