// CurrentAccount to and from the data file, and the keys of its entries in
// the two indexes.
//
// A record is written only from an encoding that succeeded: an amount that
// no Real6 can hold never reaches the file, not even in part.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/account_record.h"

namespace accounts {

using AccountBytes = std::array<uint8_t, store::kAccountRecordSize>;

// The 775 bytes of CurrentAccount; false when an amount does not fit a
// Real6 (the bytes must then not be written).
[[nodiscard]] bool EncodeCurrentAccount(AccountBytes& bytes);

// GetRec of record CurrentRecordNumber into CurrentAccount.
void ReadCurrentAccount();

// The keys of a last name and of an envelope number.
std::string NameKeyOf(const std::string& lastName);
std::string NumberKeyOf(const std::string& envelopeNumber);

// What became of the number-index entry of an envelope number.
enum class NumberEntry {
  Removed,        // it belonged to the record and is gone
  HeldByAnother,  // it belongs to another record and stays
  Missing,        // the index holds no entry of the number
};

// Removes the number-index entry of an envelope number when it belongs to
// the given record.  After an index repair two accounts may share a number,
// and only the first has the entry: deleting or renumbering the other must
// leave that entry alone.  Unless Removed, nothing changed and AccessOK is
// false.
NumberEntry DeleteOwnNumberKey(const std::string& envelopeNumber, int32_t recordNumber);

}  // namespace accounts
