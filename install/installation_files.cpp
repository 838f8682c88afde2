// The files of a new installation.
#include "install/installation_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

#include "host/clock.h"
#include "host/console.h"
#include "host/dos_path.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "install/dialogue.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/records_year.h"

namespace install {
namespace {

constexpr size_t kCopyBufferLength = 32000;

std::array<uint8_t, kCopyBufferLength> copyBuffer;

ssize_t ReadSome(int fd, std::span<uint8_t> bytes) {
  ssize_t n;
  do {
    n = ::read(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  return n;
}

bool SameFile(int a, int b) {
  struct stat first, second;
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The permissions of the source, and whoever may read the copy may run it:
// on this host the program file must be executable to be started, also
// where an older copy that was not is overwritten.
bool MakeRunnable(int from, int to) {
  struct stat status;
  if (::fstat(from, &status) != 0) return false;
  mode_t permissions = status.st_mode & 0777;
  return ::fchmod(to, permissions | ((permissions & 0444) >> 2)) == 0;
}

bool CopyBytes(int from, int to) {
  for (;;) {
    ssize_t got = ReadSome(from, copyBuffer);
    if (got == 0) return true;
    if (got < 0 || !host::WriteAll(to, std::span(copyBuffer).first(static_cast<size_t>(got)))) return false;
  }
}

void MakeAndCloseDataFile(const std::string& fileName) {
  store::MakeFile(store::AccountDataFile, fileName, store::kAccountRecordLength);
  if (!store::AccessOK) FailInstallation(FileFailure("cannot make", fileName, errno));
  store::CloseFile(store::AccountDataFile);
}

void MakeAndCloseIndex(store::IndexControl& index, const std::string& fileName, int keyLength, bool equalKeys) {
  store::MakeIndex(index, fileName, keyLength, equalKeys);
  if (!store::AccessOK) FailInstallation(FileFailure("cannot make", fileName, errno));
  store::CloseIndex(index);
}

// The open TITHORA.DAT whose lock the installer holds until it ends.
int lockedDataFile = -1;

// Takes the lock of the data file as TITHORA.EXE takes it at log-on; false
// when a program holds it.  True when the file is not there.
bool LockDataFile(const std::string& fileName) {
  if (lockedDataFile >= 0) return true;
  int fd = host::OpenDosFile(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    FailInstallation(FileFailure("cannot open", fileName, errno));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockedDataFile = fd;
  return true;
}

bool HoldsRecords(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && status.st_size > static_cast<off_t>(store::kAccountRecordLength);
}

int FailureNumber(int error) { return error != 0 ? host::DosErrorCode(error) : host::kDiskWriteError; }

}  // namespace

void CopyProgramFile(std::string_view source, std::string_view destination) {
  int from = host::OpenDosFile(source, O_RDONLY | O_CLOEXEC);
  if (from < 0) FailInstallation(FileFailure("cannot read", source, errno));
  int to = host::OpenDosFile(destination, O_WRONLY | O_CREAT | O_CLOEXEC, 0700);
  if (to < 0) {
    int error = errno;
    ::close(from);
    FailInstallation(FileFailure("cannot write", destination, error));
  }
  // Emptied only once it is known not to be the source: copying a file
  // onto itself would lose it.
  bool copied = SameFile(from, to) || (MakeRunnable(from, to) && ::ftruncate(to, 0) == 0 && CopyBytes(from, to));
  int error = errno;
  ::close(from);
  bool closed = ::close(to) == 0;
  if (copied && !closed) error = errno;
  if (!copied || !closed) FailInstallation(FileFailure("cannot write", destination, error));
}

void WriteConfiguration(const shell::ConfigRecord& record, std::string_view fileName) {
  shell::ConfigFileResult result = shell::WriteConfigFile(fileName, record);
  switch (result.Outcome) {
    case shell::ConfigFileWrite::Written: break;
    case shell::ConfigFileWrite::NotCreated: FailInstallation(FileFailure("cannot make", fileName, result.Error));
    case shell::ConfigFileWrite::WriteFailed:
      host::console::RunTimeError(FailureNumber(result.Error), "writing " + std::string(fileName));
    case shell::ConfigFileWrite::CloseFailed:
      host::console::RunTimeError(host::DosErrorCode(result.Error), "closing " + std::string(fileName));
  }
}

void MakeAccountFiles(std::string_view prefix) {
  std::string directory(prefix);
  host::console::WriteLine("Making data base file (TITHORA.DAT).....");
  MakeAndCloseDataFile(directory + store::kDataFileName);
  // Held from here on, so that no program logs on to half an installation.
  LockDataFile(directory + store::kDataFileName);
  host::console::WriteLine();
  host::console::WriteLine("Making name index file (TITHORA.NAM).....");
  MakeAndCloseIndex(store::NameIndex, directory + store::kNameIndexFileName, store::kNameKeyLength, true);
  host::console::WriteLine();
  host::console::WriteLine("Making number index file (TITHORA.NBR).....");
  MakeAndCloseIndex(store::NumberIndex, directory + store::kNumberIndexFileName, store::kNumberKeyLength, false);
  // The gifts to come are of this year.
  if (!store::WriteRecordsYear(directory, host::Now().Year))
    FailInstallation(FileFailure("cannot write", std::string(directory) + store::kRecordsYearFileName, errno));
}

void GuardTarget(std::string_view dataDirectory, std::string_view shownDirectory, bool anyDataFileIsPrevious) {
  const std::string fileName = std::string(dataDirectory) + store::kDataFileName;
  if (!LockDataFile(fileName))
    FailInstallation("The data files on " + std::string(shownDirectory) +
                         " are in use by TITHORA.EXE: log off first and start the installation again",
                     host::kExitDataFilesInUse);
  if (lockedDataFile < 0 || !(anyDataFileIsPrevious || HoldsRecords(lockedDataFile))) return;
  host::console::WriteLine("The TITHORA.DAT data file already exists on " + std::string(shownDirectory));
  host::console::WriteLine("Tithora has been previously installed.....");
  RingBell();
  EndInstaller();
}

}  // namespace install
