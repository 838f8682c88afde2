// Account maintenance: adding accounts, and browsing them with edit and
// delete, on the contributor account screen.  Both tasks expect the data
// file and both indexes to be open, and flush the three files when they
// end.
#pragma once

namespace accounts {

// "add New accounts": accounts typed one after another until Esc.
void AddAccounts();

// "Browse accounts": paging through the accounts with find, Sunday choice,
// delete and edit, until Esc.  Returns at once when no account was ever
// added.
void BrowseAccounts();

}  // namespace accounts
