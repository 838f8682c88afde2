// CurrentAccount (account_record.h) to and from the data file: the one
// reader and the one writer of account records, and the keys of its
// entries in the two indexes.
//
// A record is written only from an encoding that succeeded: an amount that
// no Real6 can hold never reaches the file, not even in part.  The writer
// works in two steps, so that a caller can still refuse between them (a
// duplicate envelope number) with nothing written: EncodeCurrentAccount,
// then WriteAccountRecord or AddAccountRecord.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/account_record.h"

namespace store {

using AccountBytes = std::array<uint8_t, kAccountRecordSize>;

// GetRec of record CurrentRecordNumber into CurrentAccount.
void ReadCurrentAccount();

// ViewRec of record n, for a reader of every record that needs only its
// figures (DecodeRecordStatus, DecodePledge, SumGifts...): valid until the
// next operation of the file layer.  CurrentAccount is left as it is.
std::span<const uint8_t, kAccountRecordSize> ViewAccountRecord(int32_t recordNumber);

// ViewAccountRecord of record n: its RecordStatus is returned and, for an
// account (status 0), elements 0 to lastSunday of its two fund runs are
// filled in.
int32_t ReadAccountFunds(int32_t recordNumber, FundRun& generalFund, FundRun& buildingFund, int lastSunday);

// The 775 bytes of CurrentAccount; false when an amount does not fit a
// Real6 (the bytes must then not be written).
[[nodiscard]] bool EncodeCurrentAccount(AccountBytes& bytes);

// PutRec of the bytes of an encoding that succeeded into record n.
void WriteAccountRecord(int32_t recordNumber, const AccountBytes& bytes);

// AddRec of the bytes of an encoding that succeeded; recordNumber becomes
// the number of the new record.
void AddAccountRecord(int32_t& recordNumber, const AccountBytes& bytes);

// The keys of a last name and of an envelope number.
std::string NameKeyOf(std::string_view lastName);
std::string NumberKeyOf(std::string_view envelopeNumber);

// Whether the number index holds an entry of the envelope number.  Leaves
// the number index positioned as FindKey does.
bool EnvelopeNumberTaken(std::string_view envelopeNumber);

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
NumberEntry DeleteOwnNumberKey(std::string_view envelopeNumber, int32_t recordNumber);

}  // namespace store
