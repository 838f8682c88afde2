// The installation that tithora-export and tithora-import work on:
// TITHORA.CFG of the working directory and the data file its DataPath
// names, mapped onto the host as TITHORA.EXE maps it.
//
// The data file is only read here, through the store's reader of account
// records, as store::AccountDataFile (the import writes a new one aside).  While it is open here the tool holds
// a shared advisory lock on it, taken before anything is read, so that
// TITHORA.EXE cannot log on and change it half-way through the reading;
// TITHORA.EXE holds the exclusive lock while it is logged on, and then
// nothing is read here.  The file is closed without writing a byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/config.h"
#include "store/account_record.h"

namespace installation {

constexpr char kInUseMessage[] = "the data files are in use by TITHORA.EXE: log off first";
// What an exclusive lock refused says: a reading tool may hold it too.
constexpr char kInUseForChangeMessage[] =
    "the data files are in use by TITHORA.EXE or another tool: log off (or let it end) first";

// The tool's name, for the words that tell where to run it.
extern std::string ToolName;

// Reads TITHORA.CFG of the working directory.  False, with the reason in
// problem, when it is missing, unreadable or shorter than its record.
bool ReadConfig(shell::ConfigRecord& config, std::string& problem);
// The same of a configuration file by its DOS name.
bool ReadConfigFile(const std::string& name, shell::ConfigRecord& config, std::string& problem);

// The installation to read: TITHORA.CFG of the working directory and its
// DataPath; or, when the working directory is a kept year's folder
// (store/kept_year.h) without one, that folder itself, with the church's
// data from the TITHORA.CFG of the installation above it, when one is
// found within two levels.
bool FindInstallation(shell::ConfigRecord& config, std::string& dataPath, std::string& problem);

// The data path of the year asked for ("2026", or a kept year's folder name
// such as "Y2026B"): the installation's own when its records are of that
// year, else the first kept year's folder of that year.
bool ChooseYear(const std::string& dataPath, const std::string& asked, std::string& yearPath, std::string& problem);

// The calendar counts the Sundays of the data path's records' year; a kept
// year counts as complete.
void ComputeCalendarOfRecords(const std::string& dataPath);

// The year the data path's year file names; none, with the log-on's words
// for the missing or damaged file in problem: the tools never date gifts
// by a guess.
std::optional<int> CertainRecordsYear(const std::string& dataPath, std::string& problem);

// Locks and opens the data file of the data path.  host::kExitNormal, or
// kExitDataFilesInUse or kExitExportFailed with the reason in problem.  A
// damaged header is the fatal error of the file layer.  A data file that
// has lost accounts the index files still name, or is cut short, is
// refused with the words the log-on says (store/damage_words.h).
//
// A tool that changes the accounts (tithora-import) takes the exclusive
// lock instead, as TITHORA.EXE does, so that neither a logged-on program
// nor a reading tool is at work on the files meanwhile.
enum class DataLock { Shared, Exclusive };
int OpenAccountData(const std::string& dataPath, std::string& problem, DataLock lock = DataLock::Shared);

// Lets the data file and its lock go.
void CloseAccountData();

// Every account of the data file, in record order, read into
// store::CurrentAccount (CurrentRecordNumber its record); deleted records
// are left out.  A record that cannot be read is the fatal error of the
// file layer.
void ForEachAccount(const std::function<void(int32_t record, const store::AccountRecord&)>& visit);

}  // namespace installation
