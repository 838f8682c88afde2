// Reading the configuration, and locking, opening and walking the data file.
#include "export/installation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "host/dos_path.h"
#include "host/exit_codes.h"
#include "host/io.h"
#include "shell/core/leftover_files.h"
#include "store/access_error.h"
#include "store/account_files.h"
#include "store/current_account.h"
#include "store/data_file.h"

namespace exporter {
namespace {

// The descriptor that holds the shared lock of the open data file.
int lockFd = -1;

// "cannot open TITHORA.DAT (/home/treasurer/GIFTS/TITHORA.DAT): File not
// found", from a DOS error number.
std::string Unopenable(const std::string& dosName, int dosError) {
  std::string text = "cannot open " + host::DosNameWithHostPath(dosName);
  std::string_view reason = store::ErrorText(dosError);
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

}  // namespace

bool ReadConfig(shell::ConfigRecord& config, std::string& problem) {
  int fd = host::OpenDosFile(shell::kConfigFileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = host::DosNameWithHostPath(shell::kConfigFileName) + ": " + host::FileFailureText(errno) +
              ": run tithora-export in the directory of an installation, or name it with -C DIR";
    return false;
  }
  std::array<uint8_t, shell::kConfigRecordSize> bytes{};
  bool whole = host::ReadAll(fd, bytes);
  int readErrno = errno;
  ::close(fd);
  if (!whole) {
    problem = host::DosNameWithHostPath(shell::kConfigFileName) +
              (readErrno == 0 ? " is damaged: shorter than its " + std::to_string(shell::kConfigRecordSize) + " bytes"
                              : std::string(" cannot be read: ") + std::strerror(readErrno));
    return false;
  }
  config = shell::DecodeConfig(bytes);
  return true;
}

int OpenAccountData(const std::string& dataPath, std::string& problem) {
  const std::string dosName = host::CutFileName(store::AccountFileName(dataPath, store::kDataFileName));
  int fd = host::OpenDosFile(dosName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot open " + host::DosNameWithHostPath(dosName) + ": " + host::FileFailureText(errno);
    return host::kExitExportFailed;
  }
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    int lockErrno = errno;
    ::close(fd);
    if (lockErrno == EWOULDBLOCK) {
      problem = kInUseMessage;
      return host::kExitDataFilesInUse;
    }
    problem = "cannot lock " + host::DosNameWithHostPath(dosName) + ": " + std::strerror(lockErrno);
    return host::kExitExportFailed;
  }
  // No TITHORA.EXE works on the directory now: what a killed one left
  // goes.
  shell::RemoveLeftoverFiles(dataPath);
  store::OpenFileForReading(store::AccountDataFile, dosName, store::kAccountRecordLength);
  if (!store::AccessOK) {
    ::close(fd);
    problem = Unopenable(dosName, store::AccessStatus);
    return host::kExitExportFailed;
  }
  lockFd = fd;
  return host::kExitNormal;
}

void CloseAccountData() {
  // The store's file goes first, so the lock covers the whole time it is open.
  if (store::AccountDataFile.Fd >= 0) store::CloseFileWithoutWriting(store::AccountDataFile);
  if (lockFd >= 0) ::close(lockFd);
  // Resetting it keeps a second call from closing a descriptor number that has since been given to
  // another file.
  lockFd = -1;
}

void ForEachAccount(const std::function<void(int32_t record, const store::AccountRecord&)>& visit) {
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  // Record 0 is no account, yet it is included in the count: with a count of 5, records 1 to 4 are
  // read.
  for (int32_t r = 1; r < records; ++r) {
    // ReadCurrentAccount takes no argument, so the record number must be set before it is called.
    store::CurrentRecordNumber = r;
    store::ReadCurrentAccount();
    // Only a record whose status is 0 holds an account; a freed one holds
    // its free-list link there, never 0.
    if (store::CurrentAccount.RecordStatus != 0) continue;
    // The visitor gets a reference to the shared CurrentAccount, which the next round overwrites;
    // it must copy whatever it wants to keep.
    visit(r, store::CurrentAccount);
  }
}

}  // namespace exporter
