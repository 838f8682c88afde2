// Accounts for the tests of contribution entry, written into open account
// files as adding an account writes them, and read back from the data file
// on disk byte by byte.
//
// Every account is written with a mark in the unused room of its first
// name (a byte beyond the text's length, which the program never writes
// but as zero): a record that still has it was not written again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/account_record.h"
#include "store/real6.h"

namespace contributions::testing {

store::AccountRecord Account(std::string_view envelope, std::string_view lastName, std::string_view firstName);

// AddRec into AccountDataFile, AddKey into NameIndex and NumberIndex; the
// record number.
int32_t AddAccount(const store::AccountRecord& account);

// Record n of a data file as the disk holds it.
std::vector<uint8_t> RecordOnDisk(const std::string& dataFileName, int32_t n);

bool HasMark(const std::vector<uint8_t>& record);

// The bytes of an account as the program writes it (without the mark).
std::vector<uint8_t> Encoded(const store::AccountRecord& account);

// The six bytes of a fund's gift of Sunday s in a record, and of a value.
store::Real6 GiftBytes(const std::vector<uint8_t>& record, size_t fundOffset, int sunday);
store::Real6 Real6Of(double value);

}  // namespace contributions::testing
