// Reading the configuration, and locking, opening and walking the data file.
#include "export/installation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "export/export_status.h"
#include "host/dos_path.h"
#include "store/access_error.h"
#include "store/account_files.h"
#include "store/data_file.h"
#include "store/little_endian.h"

namespace exporter {
namespace {

// "TITHORA.DAT: File not found", from the DOS error of an errno value.
std::string Unopenable(const std::string& dosName, int dosError) {
  std::string text = "cannot open " + dosName;
  std::string_view reason = store::ErrorText(dosError);
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

}  // namespace

bool ReadConfig(shell::ConfigRecord& config, std::string& problem) {
  int fd = host::OpenDosFile(shell::kConfigFileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = std::string(shell::kConfigFileName) + " not found: run tithora-export in the directory of an "
              "installation, or name it with -C DIR";
    return false;
  }
  std::array<uint8_t, shell::kConfigRecordSize> bytes{};
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done < bytes.size()) {
    problem = std::string(shell::kConfigFileName) + " is damaged: shorter than its " +
              std::to_string(shell::kConfigRecordSize) + " bytes";
    return false;
  }
  config = shell::DecodeConfig(bytes);
  return true;
}

std::string DataFileName(const shell::ConfigRecord& config) {
  return host::CutFileName(config.DataPath + store::kDataFileName);
}

int OpenAccountData(const std::string& dosName, AccountData& data, std::string& problem) {
  int lockFd = host::OpenDosFile(dosName, O_RDONLY | O_CLOEXEC);
  if (lockFd < 0) {
    problem = Unopenable(dosName, host::DosErrorCode(errno));
    return kFailed;
  }
  if (::flock(lockFd, LOCK_SH | LOCK_NB) != 0) {
    int lockErrno = errno;
    ::close(lockFd);
    if (lockErrno == EWOULDBLOCK) {
      problem = kInUseMessage;
      return kInUse;
    }
    problem = "cannot lock " + dosName;
    return kFailed;
  }
  store::OpenFile(data.File, dosName, store::kAccountRecordLength);
  if (!store::AccessOK) {
    ::close(lockFd);
    problem = Unopenable(dosName, store::AccessStatus);
    return kFailed;
  }
  data.LockFd = lockFd;
  return kDone;
}

void CloseAccountData(AccountData& data) {
  store::detail::CloseHandle(data.File);
  if (data.LockFd >= 0) ::close(data.LockFd);
  data.LockFd = -1;
}

void ForEachAccountRecord(AccountData& data, const std::function<void(int32_t record, AccountBytes bytes)>& visit) {
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  int32_t records = store::FileRecordCount(data.File);
  for (int32_t r = 1; r < records; ++r) {
    store::GetRec(data.File, r, bytes);
    // Only a record whose status is 0 holds an account; a freed one holds
    // its free-list link there, never 0.
    if (store::GetInt32(bytes.data() + store::kRecordStatusOffset) != 0) continue;
    visit(r, bytes);
  }
}

void ForEachAccount(AccountData& data, const std::function<void(int32_t record, const store::AccountRecord&)>& visit) {
  ForEachAccountRecord(data, [&](int32_t record, AccountBytes bytes) { visit(record, store::DecodeAccount(bytes)); });
}

store::AccountRecord ReadAccount(AccountData& data, int32_t record) {
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  store::GetRec(data.File, record, bytes);
  return store::DecodeAccount(bytes);
}

}  // namespace exporter
