// Index repair, the window that rebuilds both index files from the data
// file: not built yet, it returns to the menu at once.
#include "store/screens/index_repair.h"

namespace store {

void RepairIndexes() {}

}  // namespace store
