// CurrentAccount to and from the data file, and the keys of its index entries.
#include "store/current_account.h"

#include <algorithm>

#include "store/indexed_files.h"

namespace store {

// The whole account is replaced, so unsaved changes in CurrentAccount are lost.
void ReadCurrentAccount() {
  AccountBytes bytes{};
  GetRec(AccountDataFile, CurrentRecordNumber, bytes);
  CurrentAccount = DecodeAccount(bytes);
}

std::span<const uint8_t, kAccountRecordSize> ViewAccountRecord(int32_t recordNumber) {
  std::span<const uint8_t> held = ViewRec(AccountDataFile, recordNumber);
  if (held.size() >= kAccountRecordSize) return held.first<kAccountRecordSize>();
  // A data file of shorter records (never the program's) reads as GetRec
  // reads it into zeros.
  static AccountBytes padded;
  // The buffer is shared by all calls, so it is cleared first; otherwise the tail of an earlier
  // record would show behind a short one.
  padded.fill(0);
  std::copy(held.begin(), held.end(), padded.begin());
  return padded;
}

// With a status other than 0 the two runs keep what the caller had in them, so the result must be
// checked before they are used.
int32_t ReadAccountFunds(int32_t recordNumber, FundRun& generalFund, FundRun& buildingFund, int lastSunday) {
  const std::span<const uint8_t, kAccountRecordSize> bytes = ViewAccountRecord(recordNumber);
  const int32_t status = DecodeRecordStatus(bytes);
  if (status != 0) return status;
  DecodeFundRun(bytes, kGeneralFundOffset, generalFund, lastSunday);
  DecodeFundRun(bytes, kBuildingFundOffset, buildingFund, lastSunday);
  return status;
}

bool EncodeCurrentAccount(AccountBytes& bytes) { return EncodeAccount(CurrentAccount, bytes); }

void WriteAccountRecord(int32_t recordNumber, const AccountBytes& bytes) {
  PutRec(AccountDataFile, recordNumber, bytes);
}

void AddAccountRecord(int32_t& recordNumber, const AccountBytes& bytes) {
  AddRec(AccountDataFile, recordNumber, bytes);
}

std::string NameKeyOf(std::string_view lastName) { return MakeKey(lastName, kNameKeyKind); }
std::string NumberKeyOf(std::string_view envelopeNumber) { return MakeKey(envelopeNumber, kNumberKeyKind); }

// FindKey answers through AccessOK, which this call therefore overwrites. The record number found
// is not passed on.
bool EnvelopeNumberTaken(std::string_view envelopeNumber) {
  std::string key = NumberKeyOf(envelopeNumber);
  int32_t owner = 0;
  FindKey(NumberIndex, owner, key);
  return AccessOK;
}

// The entry is looked up first and deleted only if it points to recordNumber. If record 5 holds
// the number and record 8 is asked for, the answer is HeldByAnother and the entry stays.
NumberEntry DeleteOwnNumberKey(std::string_view envelopeNumber, int32_t recordNumber) {
  std::string key = NumberKeyOf(envelopeNumber);
  int32_t owner = 0;
  FindKey(NumberIndex, owner, key);
  if (!AccessOK || owner != recordNumber) {
    // AccessOK still holds FindKey's answer here; it must be read before it is set to false below.
    NumberEntry found = AccessOK ? NumberEntry::HeldByAnother : NumberEntry::Missing;
    // As a DeleteKey that finds no entry: no position, AccessOK false.
    ResetIndexPosition(NumberIndex);
    AccessOK = false;
    return found;
  }
  DeleteKey(NumberIndex, owner, key);
  return AccessOK ? NumberEntry::Removed : NumberEntry::Missing;
}

}  // namespace store
