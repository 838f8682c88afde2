// Index repair is not built yet: it returns to the menu at once.
#include "store/index_repair.h"

namespace store {

void RepairIndexes() {}

}  // namespace store
