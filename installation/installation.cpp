// Reading the configuration, and locking, opening and walking the data file.
#include "installation/installation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "calendar/calendar.h"
#include "host/clock.h"
#include "host/dos_path.h"
#include "host/exit_codes.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "shell/leftover_files.h"
#include "store/access_error.h"
#include "store/account_files.h"
#include "store/current_account.h"
#include "store/damage_words.h"
#include "store/data_file.h"
#include "store/index_check.h"
#include "store/index_step_check.h"
#include "store/kept_year.h"
#include "store/records_year.h"

namespace installation {
namespace {

// The descriptor that holds the shared lock of the open data file.
int lockFd = -1;

// "cannot open TITHORA.DAT (/home/treasurer/GIFTS/TITHORA.DAT): File not
// found", from a DOS error number.
std::string Unopenable(const std::string& dosName, int dosError) {
  std::string text = "cannot open " + host::DosNameWithHostPath(dosName);
  // An error number without words leaves the sentence without a reason, and without a colon that
  // nothing follows.
  std::string_view reason = store::ErrorText(dosError);
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

// An index file of the data path opened for reading, or -1 when it is not
// there, is no regular file (opened without waiting for a writer) or its
// header does not fit.
int OpenIndexForReading(const std::string& dataPath, const char* baseName, int keyLength) {
  const std::string name = host::CutFileName(store::AccountFileName(dataPath, baseName));
  int fd = host::OpenDosFile(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  // The descriptor passes to the caller, who must close it. On every other outcome it is closed
  // here, so -1 always means that there is no index to compare with.
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && store::IndexHeaderFitsFile(fd, keyLength)) return fd;
  ::close(fd);
  return -1;
}

// The open data file has lost accounts that the indexes name, or is cut
// short: the words, as the log-on says them, in problem.
bool DataGone(const std::string& dataPath, std::string& problem) {
  // Needs AccountDataFile open already, and only borrows its descriptor: the two index files are
  // opened and closed here. Either may be -1 and is handed to the check like that.
  const int names = OpenIndexForReading(dataPath, store::kNameIndexFileName, store::kNameKeyLength);
  const int numbers = OpenIndexForReading(dataPath, store::kNumberIndexFileName, store::kNumberKeyLength);
  const store::StepFindings findings = store::CheckAccountFilesStep(store::AccountDataFile.Fd, names, numbers);
  for (int fd : {names, numbers})
    if (fd >= 0) ::close(fd);
  if (!findings.DataGone()) return false;
  problem = store::DataGoneSentence(findings);
  return true;
}

}  // namespace

// Named in the advice ReadConfig gives. It is a variable so that a program with another name can
// set its own before it calls.
std::string ToolName = "tithora-export";

bool ReadConfig(shell::ConfigRecord& config, std::string& problem) {
  // A configuration that is absent gets advice on where to run the program; one that is there but
  // cannot be read gets ReadConfigFile's words instead.
  if (host::DosFileExists(shell::kConfigFileName)) return ReadConfigFile(shell::kConfigFileName, config, problem);
  problem = host::DosNameWithHostPath(shell::kConfigFileName) + ": " + host::FileFailureText(ENOENT) +
            ": run " + ToolName + " in the directory of an installation, or name it with -C DIR";
  return false;
}

bool ReadConfigFile(const std::string& name, shell::ConfigRecord& config, std::string& problem) {
  int fd = host::OpenDosFile(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = host::DosNameWithHostPath(name) + ": " + host::FileFailureText(errno);
    return false;
  }
  std::array<uint8_t, shell::kConfigRecordSize> bytes{};
  bool whole = host::ReadAll(fd, bytes);
  // Taken before close can change it. The message below reads 0 as a file that ended too soon and
  // any other value as a failed read.
  int readErrno = errno;
  ::close(fd);
  if (!whole) {
    problem = host::DosNameWithHostPath(name) +
              (readErrno == 0 ? " is damaged: shorter than its " + std::to_string(shell::kConfigRecordSize) + " bytes"
                              : std::string(" cannot be read: ") + std::strerror(readErrno));
    return false;
  }
  // Set only from a whole record, so a failure leaves the caller's config as it was.
  // FindInstallation relies on this when it tries one file after another.
  config = shell::DecodeConfig(bytes);
  return true;
}

// Falls back to a kept year's folder when ReadConfig fails. If that does not fit either, the
// reason ReadConfig gave stays in problem; after a success by the fallback it is still there too,
// so go by the result and not by the text.
bool FindInstallation(shell::ConfigRecord& config, std::string& dataPath, std::string& problem) {
  if (ReadConfig(config, problem)) {
    dataPath = config.DataPath;
    return true;
  }
  const std::filesystem::path here = std::filesystem::current_path();
  if (!store::IsKeptYearName(here.filename().string()) || !host::DosFileExists(store::kDataFileName)) return false;
  config = shell::ConfigRecord{};
  std::string unused;
  // Working in GIFTS\DATA\Y2026, the first try is GIFTS\DATA and the second GIFTS. A file that
  // cannot be read is passed over, its words dropped, and with none found the default
  // configuration stands.
  for (const char* above : {"..\\", "..\\..\\"}) {
    std::string name = std::string(above) + shell::kConfigFileName;
    if (host::DosFileExists(name) && ReadConfigFile(name, config, unused)) break;
  }
  // By its full name, which says it is a kept year.
  dataPath = here.string() + "/";
  return true;
}

bool ChooseYear(const std::string& dataPath, const std::string& asked, std::string& yearPath, std::string& problem) {
  // "2026" may mean the year now being recorded or a kept one; "Y2026" means only the kept folder.
  const bool folderName = store::IsKeptYearName(asked);
  const bool yearNumber = asked.size() == 4 && store::IsKeptYearName("Y" + asked);
  if (!folderName && !yearNumber) {
    problem = "--year takes a year of four digits or a kept year's folder such as Y2026";
    return false;
  }
  const std::string folderYear = yearNumber ? asked : asked.substr(1, 4);
  // Tried before the kept years, so for the year of the records the data directory itself wins
  // over a kept folder of the same number.
  if (yearNumber && std::to_string(store::RecordsYearOf(dataPath, host::Now().Year)) == asked) {
    yearPath = dataPath;
    return true;
  }
  for (const std::string& folder : store::KeptYearFolders(dataPath)) {
    // A number is compared with the four characters after the folder's first letter, a folder name
    // as a whole without regard to case. The first match in the order of KeptYearFolders is taken.
    bool same = yearNumber ? folder.substr(1, 4) == folderYear
                           : std::equal(folder.begin(), folder.end(), asked.begin(), asked.end(), [](char a, char b) {
                               return std::toupper(static_cast<unsigned char>(a)) ==
                                      std::toupper(static_cast<unsigned char>(b));
                             });
    if (same) {
      // Ends in a backslash because file names are joined to it directly, as they are to dataPath.
      yearPath = dataPath + folder + "\\";
      return true;
    }
  }
  problem = "no kept year " + asked + " in the data directory (tithora-export years lists them)";
  return false;
}

void ComputeCalendarOfRecords(const std::string& dataPath) {
  // Comes before the next call, which reads TodayYear from the calendar.
  calendar::ComputeCalendar();
  calendar::SetRecordsYear(static_cast<uint16_t>(store::RecordsYearOf(dataPath, calendar::TodayYear)),
                           store::IsKeptYearPath(dataPath));
}

std::optional<int> CertainRecordsYear(const std::string& dataPath, std::string& problem) {
  const store::RecordsYearReading reading = store::ReadRecordsYearState(dataPath, host::Now().Year);
  // Only a certain year is returned; in every other state the caller gets none and the reason.
  // ComputeCalendarOfRecords makes no such test and takes the year that RecordsYearOf gives.
  if (reading.State == store::YearFileState::Certain) return reading.Year;
  problem = store::YearFileProblem(reading.State) + " - log on to TITHORA.EXE as the supervisor to give the year";
  return std::nullopt;
}

// Opens the data file twice: fd only carries the lock, while AccountDataFile does the reading.
// After kExitNormal the caller owes a CloseAccountData; after any other result neither is left
// open.
int OpenAccountData(const std::string& dataPath, std::string& problem, DataLock lock) {
  const std::string dosName = host::CutFileName(store::AccountFileName(dataPath, store::kDataFileName));
  int fd = host::OpenDosFile(dosName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot open " + host::DosNameWithHostPath(dosName) + ": " + host::FileFailureText(errno);
    return host::kExitExportFailed;
  }
  // LOCK_NB: a lock held elsewhere gives EWOULDBLOCK at once, which becomes the "in use" exit
  // code. Other errors are failures of the lock itself.
  if (::flock(fd, (lock == DataLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    int lockErrno = errno;
    ::close(fd);
    if (lockErrno == EWOULDBLOCK) {
      problem = lock == DataLock::Shared ? kInUseMessage : kInUseForChangeMessage;
      return host::kExitDataFilesInUse;
    }
    problem = "cannot lock " + host::DosNameWithHostPath(dosName) + ": " + std::strerror(lockErrno);
    return host::kExitExportFailed;
  }
  // No TITHORA.EXE works on the directory now: what a killed one left
  // goes.
  shell::RemoveLeftoverFiles(dataPath);
  // Opened only once the lock is held, so that no other holder of the lock changes the file
  // between opening and reading. The outcome comes back in AccessOK and AccessStatus, not as a
  // result.
  store::OpenFileForReading(store::AccountDataFile, dosName, store::kAccountRecordLength);
  if (!store::AccessOK) {
    ::close(fd);
    // A file shorter than its header record opens as none.
    problem = store::AccessStatus == host::kDiskReadError
                  ? host::DosNameWithHostPath(dosName) + " is damaged: shorter than its header record"
                  : Unopenable(dosName, store::AccessStatus);
    return host::kExitExportFailed;
  }
  // Until here each failure closes fd itself; from here on CloseAccountData does it.
  lockFd = fd;
  if (DataGone(dataPath, problem)) {
    CloseAccountData();
    return host::kExitExportFailed;
  }
  return host::kExitNormal;
}

void CloseAccountData() {
  // Both parts are tested, so this may be called with nothing open. The data file closes before
  // the lock is given up, and lockFd goes back to -1 so that a second call does not close a number
  // since used for another file.
  if (store::AccountDataFile.Fd >= 0) store::CloseFileWithoutWriting(store::AccountDataFile);
  if (lockFd >= 0) ::close(lockFd);
  lockFd = -1;
}

void ForEachAccount(const std::function<void(int32_t record, const store::AccountRecord&)>& visit) {
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  // Record 0 is the header and is part of the count: with a count of 5 the accounts are looked for
  // in records 1 to 4.
  for (int32_t r = 1; r < records; ++r) {
    // ReadCurrentAccount takes its record number from this shared variable and fills the shared
    // CurrentAccount. visit gets a reference to that one record, which the next round overwrites,
    // so it must copy what it wants to keep.
    store::CurrentRecordNumber = r;
    store::ReadCurrentAccount();
    // Only a record whose status is 0 holds an account; a freed one holds
    // its free-list link there, never 0.
    if (store::CurrentAccount.RecordStatus != 0) continue;
    visit(r, store::CurrentAccount);
  }
}

}  // namespace installation
