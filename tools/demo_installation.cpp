// The demo installation written into the working directory.
#include "tools/demo_installation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "calendar/calendar.h"
#include "host/dos_path.h"
#include "host/password.h"
#include "store/account_file_names.h"
#include "store/account_record.h"
#include "store/current_account.h"
#include "store/indexed_files.h"
#include "store/records_year.h"
#include "tools/demo_account_files.h"
#include "tools/demo_congregation.h"

namespace tools {
namespace {

bool WriteConfigFile(const shell::ConfigRecord& config, std::string& problem) {
  // O_EXCL makes the open fail when the name already exists, so a configuration is created here
  // but never overwritten.
  int fd = host::OpenDosFile(shell::kConfigFileName, O_WRONLY | O_CREAT | O_EXCL);
  bool written = fd >= 0 && shell::WriteConfigRecord(fd, config);
  // The error number is saved before close, which may change errno. A failing close counts only
  // when everything before it succeeded, so the first failure is the one reported.
  int error = errno;
  if (fd >= 0 && ::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) problem = std::string("cannot write ") + shell::kConfigFileName + ": " + std::strerror(error);
  return written;
}

// One account into the data file and both indexes, stored as the add task
// stores it: as CurrentAccount.
bool AddAccount(const store::AccountRecord& account, std::string& problem) {
  store::CurrentAccount = account;
  store::AccountBytes bytes{};
  // The encoder takes no account argument: it reads the global CurrentAccount, so the assignment
  // above must come first. On false nothing of this account has reached the files yet.
  if (!store::EncodeCurrentAccount(bytes)) {
    problem = "an amount of envelope " + account.EnvelopeNumber + " does not fit the file";
    return false;
  }
  // A reference to the store's global, not a copy. Both keys below are added with the value it
  // holds after AddAccountRecord, which ties the two index entries to the same record.
  int32_t& recordNumber = store::CurrentRecordNumber;
  store::AddAccountRecord(recordNumber, bytes);
  std::string nameKey = store::NameKeyOf(account.LastName);
  store::AddKey(store::NameIndex, recordNumber, nameKey);
  if (!store::AccessOK) {
    problem = "the name index refused " + account.LastName;
    return false;
  }
  std::string numberKey = store::NumberKeyOf(account.EnvelopeNumber);
  store::AddKey(store::NumberIndex, recordNumber, numberKey);
  // AccessOK is tested after each AddKey, before the next call can replace it. Households may
  // share a last name, but a repeated envelope number ends here.
  if (!store::AccessOK) {
    problem = "envelope number " + account.EnvelopeNumber + " is there twice";
    return false;
  }
  return true;
}

}  // namespace

shell::ConfigRecord DemoConfig() {
  shell::ConfigRecord config;
  config.ChurchName = "Maple Falls Community Church";
  config.ChurchStreet = "412 Church Street";
  config.ChurchCity = "Maple Falls";
  config.ChurchState = "OH";
  config.ChurchZip = "45871";
  config.ChurchPhone = "555-0147";
  config.DataPath = "";
  // The || stops at the first hash that fails, and the exception leaves without returning a
  // half-filled configuration.
  if (!host::HashPassword(kDemoUserPassword, config.UserPassword) ||
      !host::HashPassword(kDemoSupervisorPassword, config.SupervisorPassword))
    throw std::bad_alloc();  // hashing fails only for want of memory
  return config;
}

int SundaysGivenToday() {
  calendar::DayNumber today = static_cast<calendar::DayNumber>(
      calendar::DayCountOf(calendar::TodayYear, calendar::TodayMonth, calendar::TodayDay));
  int sundays = calendar::CurrentSunday;
  // Sunday 1 lies ahead on the days of January before it; 16-bit distances,
  // as the calendar counts them.
  if (static_cast<uint16_t>(today - calendar::SundayDayNumber(sundays)) >= 0x8000) --sundays;
  return sundays;
}

bool WriteDemoInstallation(DemoSummary& summary, std::string& problem) {
  if (host::DosFileExists(shell::kConfigFileName) || AnyAccountFileExists()) {
    problem = "an installation is there already";
    return false;
  }
  // Must run before SundaysGivenToday and before TodayYear is used below, since both read the
  // calendar values it computes.
  calendar::ComputeCalendar();
  summary.SundaysGiven = SundaysGivenToday();
  std::vector<store::AccountRecord> accounts = DemoCongregation(summary.SundaysGiven);

  if (!MakeAccountFiles(problem)) return false;
  bool added = true;
  for (const store::AccountRecord& account : accounts) {
    added = AddAccount(account, problem);
    if (!added) break;
    ++summary.Accounts;
  }
  // Reached after a refused account too, so the files are closed on either path.
  CloseMadeAccountFiles();
  // Skipped once an account has failed, which keeps that account's message in problem.
  if (added && !store::WriteRecordsYear("", calendar::TodayYear)) {
    problem = std::string("cannot create ") + store::kRecordsYearFileName;
    added = false;
  }
  // The configuration comes last: a folder without it is no installation.
  return added && WriteConfigFile(DemoConfig(), problem);
}

}  // namespace tools
