// Account maintenance is not built yet: each task returns to the menu at once.
#include "accounts/accounts.h"

namespace accounts {

void AddAccounts() {}
void BrowseAccounts() {}

}  // namespace accounts
