// Alt-D: the account shown is deleted after a question answered Y.  The
// steps go in an order that never leaves an index entry pointing at a
// freed record: the number key, the name key, then the record.  A step
// whose entry is missing ends the deletion there without a message; index
// repair rebuilds both indexes from the data file.  A number entry that
// belongs to another account (two may share a number after a repair) is
// not this account's: it stays, and the deletion goes on.
#include <string>

#include "accounts/account_screen.h"
#include "accounts/browse.h"
#include "store/current_account.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/line_input.h"
#include "store/indexed_files.h"

namespace accounts {
namespace {

constexpr kit::KeyHelp kDeletionKeys[] = {
    {"Y", "Delete the account shown"},
    {"N Esc", "Keep it"},
    {"Enter", "Take the answer shown"},
};

// Esc counts as N.
bool DeletionConfirmed() {
  char answer = 'N';
  int key = kit::ReadYesNo({27, 7, "Delete This Account (Y/N)? ", 1, kit::Frame::Single, kDeletionKeys}, answer);
  return key == host::KeyEnter && answer == 'Y';
}

}  // namespace

void DeleteAccount() {
  if (!BrowsePositioned) {
    kit::ShortBeep();
    return;
  }
  if (!DeletionConfirmed()) return;
  const store::AccountRecord& account = store::CurrentAccount;
  const int32_t record = store::CurrentRecordNumber;
  if (store::DeleteOwnNumberKey(account.EnvelopeNumber, record) == store::NumberEntry::Missing) return;
  SetPositionMark(false);
  std::string nameKey = store::NameKeyOf(account.LastName);
  int32_t nameRecord = record;
  store::DeleteKey(store::NameIndex, nameRecord, nameKey);
  if (!store::AccessOK) return;
  store::DeleteRec(store::AccountDataFile, record);
  store::ClearAccount();
  ShowBrowsedAccount();
}

}  // namespace accounts
