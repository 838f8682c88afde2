// The new year setup is not built yet: it returns to the menu at once.
#include "yearend/new_year.h"

namespace yearend {

void NewYearSetup() {}

}  // namespace yearend
