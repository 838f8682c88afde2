// Adding accounts: one after another on the account screen, each typed into
// a fresh form and stored with F10; Esc ends the task, which flushes the
// account files once.
#pragma once

namespace accounts {

// Stores CurrentAccount as a new account: the record, then its number key,
// then its name key.  Refuses (false, after the error beep and an error
// box, with nothing written) an empty envelope number, an envelope number
// another account has, and an account whose amounts cannot be stored.
bool StoreNewAccount();

}  // namespace accounts
