// Adding accounts, one form after another.
#include "accounts/add_accounts.h"

#include "accounts/account_form.h"
#include "accounts/account_screen.h"
#include "accounts/accounts.h"
#include "host/keys.h"
#include "kit/window.h"
#include "shell/background.h"
#include "store/account_files.h"
#include "store/current_account.h"
#include "store/indexed_files.h"

namespace accounts {
namespace {

constexpr kit::KeyHelp kAddKeys[] = {
    {"F10", "Add the account and start the next", 59, "F10 - Add Data"},
    {"Esc", "Back to the menu", 8, "Esc - Quit"},
};

// Leaves the window open; StoreNewAccount closes it once both keys are added.
void ShowUpdatingFiles() {
  const uint8_t colors = kit::Attr(kit::Yellow, kit::Red);
  kit::PushWindow({31, 8, 48, 10, kit::Frame::Double, colors, colors, false});
  kit::WriteCentredBetween(31, 48, 9, "Updating Files", colors);
}

}  // namespace

bool StoreNewAccount() {
  store::AccountRecord& account = store::CurrentAccount;
  // All refusals come before the window opens and before the first write. The encoding is among
  // them because it can fail.
  if (account.EnvelopeNumber.empty()) return Refuse("INVALID ENVELOPE NUMBER");
  if (store::EnvelopeNumberTaken(account.EnvelopeNumber)) return Refuse("DUPLICATE ENVELOPE NUMBER");
  store::AccountBytes bytes{};
  if (!store::EncodeCurrentAccount(bytes)) return Refuse("INVALID AMOUNT");

  ShowUpdatingFiles();
  // Sets CurrentRecordNumber, which both index entries then point to, so the record has to be
  // added before its keys.
  store::AddAccountRecord(store::CurrentRecordNumber, bytes);
  std::string numberKey = store::NumberKeyOf(account.EnvelopeNumber);
  store::AddKey(store::NumberIndex, store::CurrentRecordNumber, numberKey);
  // Names get no duplicate check, because the name index allows equal keys.
  std::string nameKey = store::NameKeyOf(account.LastName);
  store::AddKey(store::NameIndex, store::CurrentRecordNumber, nameKey);
  kit::PopWindow();
  return true;
}

void AddAccounts() {
  DrawAccountScreen();
  ShowKeyHelpBar("--- ADD NEW ACCOUNT ---", kAddKeys);
  for (;;) {
    kit::Form form = AccountForm();
    form.HelpTitle = "Add New Account";
    form.Help = kAddKeys;
    store::ClearAccount();
    // The fields are bound to CurrentAccount. After a refusal the same form runs again without
    // ClearAccount, so what was typed stays there to be corrected.
    int key = kit::RunForm(form);
    while (key == host::KeyF10 && !StoreNewAccount()) key = kit::RunForm(form);
    // What stands in the form when it ends without F10 is not stored.
    if (key != host::KeyF10) break;
  }
  store::FlushAccountFiles();
  shell::CopyBackgroundScreen();
}

}  // namespace accounts
