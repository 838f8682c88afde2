// The installation that tithora-export reads: TITHORA.CFG of the working
// directory and the data file its DataPath names, mapped onto the host as
// TITHORA.EXE maps it.
//
// The data file is only read.  While it is open here the tool holds a
// shared advisory lock on it, so TITHORA.EXE cannot log on and change it
// half-way through the reading; TITHORA.EXE holds the exclusive lock while
// it is logged on, and then nothing is opened here.  The file is never
// closed through the file layer, whose CloseFile writes the header.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "shell/config.h"
#include "store/account_record.h"
#include "store/record_file.h"

namespace exporter {

constexpr char kInUseMessage[] = "the data files are in use by TITHORA.EXE: log off first";

// Reads TITHORA.CFG of the working directory.  False, with the reason in
// problem, when it is missing or shorter than its record.
bool ReadConfig(shell::ConfigRecord& config, std::string& problem);

// DataPath followed by TITHORA.DAT, as the file layer names it.
std::string DataFileName(const shell::ConfigRecord& config);

struct AccountData {
  store::DataFileControl File;
  int LockFd = -1;
};

// Locks and opens the data file.  kDone, or kInUse or kFailed with the
// reason in problem.  A damaged header is the fatal error of the file layer.
int OpenAccountData(const std::string& dosName, AccountData& data, std::string& problem);

// Lets the data file and its lock go.
void CloseAccountData(AccountData& data);

using AccountBytes = std::span<const uint8_t, store::kAccountRecordSize>;

// Every account of the data file, in record order, as the record's bytes or
// decoded; deleted records are left out.  A record that cannot be read is
// the fatal error of the file layer.
void ForEachAccountRecord(AccountData& data, const std::function<void(int32_t record, AccountBytes bytes)>& visit);
void ForEachAccount(AccountData& data, const std::function<void(int32_t record, const store::AccountRecord&)>& visit);

// The account of a record that ForEachAccountRecord gave.
store::AccountRecord ReadAccount(AccountData& data, int32_t record);

}  // namespace exporter
