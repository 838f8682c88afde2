// Whether the two account indexes are in step with the data file, checked
// at log-on so that indexes a kill or damage has put out of step are
// rebuilt before anyone works with them.
//
// In step means: each index is a sound tree (1 to 72 items in the root,
// 36 to 72 in every other page, keys in order within and across pages,
// every leaf at one depth, no page reached twice) whose pages and free
// list together take every record of the index file once; every entry
// refers to a record of the data file that holds an account with that
// key; the name index holds one entry for each account, the number index
// one for each envelope number the accounts have.
//
// Cheap: one read of the data file in record order, and one walk of each
// index reading each page once; damage is never fatal here, it only makes
// the answer false.
#pragma once

namespace store {

// AccountDataFile, NameIndex and NumberIndex must be open, nothing of the
// indexes changed since they were opened.
bool IndexesInStep();

}  // namespace store
