// Account maintenance: adding accounts, and browsing them with edit and
// delete, on the contributor account screen.
#pragma once

namespace accounts {

void AddAccounts();
void BrowseAccounts();

}  // namespace accounts
