// Index repair: rebuilds both index files from the data file.
#pragma once

namespace store {

void RepairIndexes();

}  // namespace store
