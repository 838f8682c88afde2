// Contribution entry is not built yet: it returns to the menu at once.
#include "contributions/contributions.h"

namespace contributions {

void EnterContributions() {}

}  // namespace contributions
