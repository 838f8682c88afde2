// Editing the account the browse shows.
#include "accounts/edit_account.h"

#include "accounts/account_form.h"
#include "accounts/account_screen.h"
#include "accounts/browse.h"
#include "store/current_account.h"
#include "host/keys.h"
#include "kit/window.h"
#include "store/indexed_files.h"

namespace accounts {

// Both copies are taken before the form runs, because the form edits CurrentAccount in place. They
// then serve ApplyAccountEdit, to find the old keys, and PlaceBrowseOnAccount, to see which key
// changed.
std::string OldEnvelopeNumber;
std::string OldLastName;

namespace {

constexpr kit::KeyHelp kEditKeys[] = {
    {"F10", "Store the changes", 3, "F10 - Finish"},
    {"Esc", "Leave the account as it was", 67, "Esc - Cancel"},
};

// Pushes a window that stays up through the whole edit; EditAccount pops it as its last step.
void PushEditKeyHelp() {
  kit::PushWindow({1, 24, 80, 25, kit::Frame::Blank, kKeyHelpAttr, kKeyHelpAttr, false});
  ShowKeyHelpBar("--- EDIT ACCOUNT ---", kEditKeys);
}

kit::Form EditForm() {
  kit::Form form = AccountForm();
  form.HelpTitle = "Edit Account";
  form.Help = kEditKeys;
  store::AccountRecord& a = store::CurrentAccount;
  // The two gifts are those of BrowseSunday at the time the form is built.
  for (const AmountPlace& place : kGiftPlaces)
    AddAccountAmountField(form, place.Column, place.Row, store::Gift(a.*place.Fund, BrowseSunday));
  return form;
}

// Leaves the name index on the edited account among the accounts of its
// name; when the name cannot be found there, the first account in
// last-name order becomes the current one.
void PlaceNameIndexOnAccount() {
  const std::string sought = store::NameKeyOf(store::CurrentAccount.LastName);
  std::string key = sought;
  int32_t record = 0;
  store::FindKey(store::NameIndex, record, key);
  if (store::AccessOK) {
    // Accounts may share a last name, so the record number decides. NextKey overwrites key, hence
    // the separate copy in sought that ends the walk at the first different name.
    while (store::AccessOK && record != store::CurrentRecordNumber && key == sought)
      store::NextKey(store::NameIndex, record, key);
    return;
  }
  store::ResetIndexPosition(store::NameIndex);
  // From no position NextKey gives the first entry, and its record number replaces
  // CurrentRecordNumber.
  store::NextKey(store::NameIndex, store::CurrentRecordNumber, key);
}

void PlaceNumberIndexOnAccount() {
  std::string key = store::NumberKeyOf(store::CurrentAccount.EnvelopeNumber);
  store::FindKey(store::NumberIndex, store::CurrentRecordNumber, key);
}

// After a saved edit, puts the index of the browse's order back on the
// account: adding and deleting keys left it without a position.
void PlaceBrowseOnAccount() {
  const store::AccountRecord& a = store::CurrentAccount;
  // In name order with only the number changed, the name index was not touched and needs no
  // placing.
  if (BrowseByName && a.LastName != OldLastName)
    PlaceNameIndexOnAccount();
  else if (a.EnvelopeNumber != OldEnvelopeNumber)
    PlaceNumberIndexOnAccount();
}

}  // namespace

bool ApplyAccountEdit(const std::string& oldEnvelopeNumber, const std::string& oldLastName) {
  const store::AccountRecord& account = store::CurrentAccount;
  const int32_t record = store::CurrentRecordNumber;
  store::AccountBytes bytes{};
  // Encoding comes before any index change, so a refused amount leaves both indexes as they were.
  if (!store::EncodeCurrentAccount(bytes)) return Refuse("INVALID AMOUNT");
  if (account.EnvelopeNumber != oldEnvelopeNumber) {
    std::string newKey = store::NumberKeyOf(account.EnvelopeNumber);
    // Changing 12 to a 40 that another account holds fails here, with the entry for 12 still in
    // place.
    store::AddKey(store::NumberIndex, record, newKey);
    if (!store::AccessOK) return Refuse("DUPLICATE ENVELOPE NUMBER");
    // The result is not needed: an old number held by another account keeps its entry, and the
    // edit goes on.
    store::DeleteOwnNumberKey(oldEnvelopeNumber, record);
  }
  if (account.LastName != oldLastName) {
    std::string oldKey = store::NameKeyOf(oldLastName);
    int32_t oldRecord = record;
    store::DeleteKey(store::NameIndex, oldRecord, oldKey);
    std::string newKey = store::NameKeyOf(account.LastName);
    store::AddKey(store::NameIndex, record, newKey);
  }
  store::WriteAccountRecord(record, bytes);
  return true;
}

void EditAccount() {
  PushEditKeyHelp();
  OldLastName = store::CurrentAccount.LastName;
  OldEnvelopeNumber = store::CurrentAccount.EnvelopeNumber;
  kit::Form form = EditForm();
  int key = kit::RunForm(form);
  while (key == host::KeyF10 && !ApplyAccountEdit(OldEnvelopeNumber, OldLastName)) key = kit::RunForm(form);
  // Comes before ShowAccount because placing the index can change CurrentRecordNumber.
  if (key == host::KeyF10) PlaceBrowseOnAccount();
  ShowAccount(BrowseSunday);
  kit::PopWindow();
}

}  // namespace accounts
