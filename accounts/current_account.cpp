// CurrentAccount to and from the data file, and the keys of its index entries.
#include "accounts/current_account.h"

#include "store/indexed_files.h"

namespace accounts {

bool EncodeCurrentAccount(AccountBytes& bytes) { return store::EncodeAccount(store::CurrentAccount, bytes); }

void ReadCurrentAccount() {
  AccountBytes bytes{};
  store::GetRec(store::AccountDataFile, store::CurrentRecordNumber, bytes);
  store::CurrentAccount = store::DecodeAccount(bytes);
}

std::string NameKeyOf(const std::string& lastName) { return store::MakeKey(lastName, store::kNameKeyKind); }
std::string NumberKeyOf(const std::string& envelopeNumber) {
  return store::MakeKey(envelopeNumber, store::kNumberKeyKind);
}

NumberEntry DeleteOwnNumberKey(const std::string& envelopeNumber, int32_t recordNumber) {
  std::string key = NumberKeyOf(envelopeNumber);
  int32_t owner = 0;
  store::FindKey(store::NumberIndex, owner, key);
  if (!store::AccessOK || owner != recordNumber) {
    NumberEntry found = store::AccessOK ? NumberEntry::HeldByAnother : NumberEntry::Missing;
    // As a DeleteKey that finds no entry: no position, AccessOK false.
    store::ResetIndexPosition(store::NumberIndex);
    store::AccessOK = false;
    return found;
  }
  store::DeleteKey(store::NumberIndex, owner, key);
  return store::AccessOK ? NumberEntry::Removed : NumberEntry::Missing;
}

}  // namespace accounts
