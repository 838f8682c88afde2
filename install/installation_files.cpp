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
#include <vector>

#include "host/clock.h"
#include "host/console.h"
#include "host/dos_path.h"
#include "host/io.h"
#include "host/run_time_errors.h"
#include "install/dialogue.h"
#include "install/installed_program.h"
#include "install/staging.h"
#include "shell/config.h"
#include "store/account_file_names.h"
#include "store/account_files.h"
#include "store/indexed_files.h"
#include "store/records_year.h"

namespace install {
namespace {

constexpr size_t kCopyBufferLength = 32000;

// One buffer shared by all copies and kept off the stack; only one copy can run at a time.
std::array<uint8_t, kCopyBufferLength> copyBuffer;

// A read broken off by a signal is tried again, so a negative result is a real failure and 0 is
// the end of the file.
ssize_t ReadSome(int fd, std::span<uint8_t> bytes) {
  ssize_t n;
  do {
    n = ::read(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  return n;
}

// The permissions of the source, and whoever may read the copy may run it:
// on this host the program file must be executable to be started, also
// where an older copy that was not is overwritten.
bool MakeRunnable(int from, int to) {
  struct stat status;
  if (::fstat(from, &status) != 0) return false;
  mode_t permissions = status.st_mode & 0777;
  // Shifting the read bits right by two turns them into the execute bits of the same classes: 0644
  // gives 0111 and so 0755, and 0600 gives 0700. fchmod is not subject to the umask, unlike the
  // mode given at creation.
  return ::fchmod(to, permissions | ((permissions & 0444) >> 2)) == 0;
}

bool CopyBytes(int from, int to) {
  for (;;) {
    ssize_t got = ReadSome(from, copyBuffer);
    if (got == 0) return true;
    // Writes just the bytes read, so a short last read leaves nothing of the previous round in the
    // copy. A file of 70,001 bytes goes as 32,000, 32,000 and 6,001, and the next read gives 0.
    if (got < 0 || !host::WriteAll(to, std::span(copyBuffer).first(static_cast<size_t>(got)))) return false;
  }
}

// The layer reports through the global AccessOK, so it is tested before any other call to the
// layer, while errno still belongs to this one.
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

// The open data files whose locks the installer holds until it ends: the
// one in the target before the installation and the one it makes.
int targetDataFile = -1;
// Nothing closes these two descriptors, because closing them would give up their locks; the end of
// the process does it.
int newDataFile = -1;
// Differs from the -1 of a missing file but is negative too, so it has to be tested for before a
// general test for a negative descriptor.
constexpr int kHeldByAProgram = -2;

// Opens the data file and takes its lock as TITHORA.EXE takes it at
// log-on: -1 when the file is not there, kHeldByAProgram when a program
// holds the lock.
int OpenAndLock(const std::string& fileName) {
  int fd = host::OpenDosFile(fileName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file counts as no installation. Any other failure, such as a denied
    // permission, ends the installer, since an installation may be there that would otherwise be
    // written over.
    if (errno == ENOENT) return -1;
    FailInstallation(FileFailure("cannot open", fileName, errno));
  }
  // LOCK_NB makes the call return at once instead of waiting for the holder to log off. The lock
  // belongs to this open descriptor, which is why the descriptor itself is returned.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return kHeldByAProgram;
  }
  return fd;
}

// A missing file gives -1, which is below every length UnfinishedFile asks for, so missing and cut
// short need only one comparison.
off_t FileSize(const std::string& dosName) {
  struct stat status;
  std::string path = host::HostPath(dosName);
  return !path.empty() && ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

std::string DataFileName(const InstallationPlaces& places, std::string_view name) {
  // With the target "C:\GIFTS" and the folder "DATA", the file lies in DATA below C:\GIFTS; with
  // an empty folder it lies in C:\GIFTS itself.
  return places.DataFolder.empty() ? InDosDirectory(places.Target, name)
                                   : InDosDirectory(InDosDirectory(places.Target, places.DataFolder), name);
}

// The first file of the installation that is missing or shorter than its
// first record, or empty when every one is whole.  TITHORA.YR is not
// asked for: installations older than it have none.
std::string UnfinishedFile(const InstallationPlaces& places) {
  struct File {
    std::string Name;
    off_t Length;
  };
  // The configuration must have its whole record, while an index counts as unfinished only when it
  // is missing or empty. The data file is not listed, since GuardTarget has it open already and
  // looks at its size itself.
  for (const File& file : {File{InDosDirectory(places.Target, shell::kConfigFileName), shell::kConfigRecordSize},
                           File{DataFileName(places, store::kNameIndexFileName), 1},
                           File{DataFileName(places, store::kNumberIndexFileName), 1}})
    if (FileSize(file.Name) < file.Length) return file.Name;
  return {};
}

enum class Place { File, ProgramFile, Folder };

// What is in the place instead of what belongs there, or empty.
std::string StrangeObjectIn(const std::string& dosName, Place place) {
  std::string path = host::HostPath(dosName);
  struct stat status;
  // lstat looks at a link itself and not at what it leads to. A place where nothing is found is
  // not strange.
  if (path.empty() || ::lstat(path.c_str(), &status) != 0) return {};
  if (S_ISLNK(status.st_mode))
    return place == Place::ProgramFile ? std::string() : "a symbolic link, which the installer does not follow";
  // Has to come before the next test, which would refuse the directory that belongs here.
  if (place == Place::Folder) return S_ISDIR(status.st_mode) ? std::string() : "not a directory";
  if (S_ISDIR(status.st_mode)) return "a directory, not a file";
  if (!S_ISREG(status.st_mode)) return "not a regular file (a named pipe, a device or a socket)";
  return {};
}

// The header takes up the first record, so a file of exactly one record has no accounts and only a
// longer one counts.
bool HoldsRecords(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && status.st_size > static_cast<off_t>(store::kAccountRecordLength);
}

// A write can fall short without a system error; with no error to translate, the number is that of
// a disk write error.
int FailureNumber(int error) { return error != 0 ? host::DosErrorCode(error) : host::kDiskWriteError; }

}  // namespace

void CopyProgramFile(int from, std::string_view destination) {
  // O_EXCL refuses a destination that already exists, even as a symbolic link, so nothing is
  // written over or through. Until MakeRunnable sets the final permissions, only the owner has
  // access.
  int to = host::OpenDosFile(destination, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  if (to < 0) FailInstallation(FileFailure("cannot write", destination, errno));
  // The source is read from its start wherever its descriptor stands. The chain stops at the first
  // failure, which leaves errno to that step.
  bool copied = MakeRunnable(from, to) && ::lseek(from, 0, SEEK_SET) == 0 && CopyBytes(from, to);
  // Kept before close can change it. The error of close replaces it only when the copy itself went
  // well, so the message names the first failure.
  int error = errno;
  bool closed = ::close(to) == 0;
  if (copied && !closed) error = errno;
  if (!copied || !closed) FailInstallation(FileFailure("cannot write", destination, error));
}

void RefuseStrangePlaces(const InstallationPlaces& places) {
  struct Checked {
    std::string Name;
    Place Kind;
  };
  std::vector<Checked> checked = {{InDosDirectory(places.Target, kProgramFileName), Place::ProgramFile},
                                  {InDosDirectory(places.Target, shell::kConfigFileName), Place::File}};
  // Checked before the files inside it: with a plain file in the folder's place, lstat on the
  // names below it fails and they would pass as merely absent.
  if (!places.DataFolder.empty()) checked.push_back({InDosDirectory(places.Target, places.DataFolder), Place::Folder});
  for (const char* name : {store::kDataFileName, store::kNameIndexFileName, store::kNumberIndexFileName,
                           store::kRecordsYearFileName})
    checked.push_back({DataFileName(places, name), Place::File});
  for (const Checked& place : checked) {
    std::string strange = StrangeObjectIn(place.Name, place.Kind);
    if (!strange.empty())
      FailInstallation(host::DosNameWithHostPath(place.Name) + " is " + strange +
                       ": remove it or choose another directory");
  }
}

void WriteConfiguration(const shell::ConfigRecord& record, std::string_view fileName) {
  shell::ConfigFileResult result = shell::WriteConfigFile(fileName, record);
  // The failing cases end the installer and so have no break; only Written returns to the caller.
  switch (result.Outcome) {
    case shell::ConfigFileWrite::Written: break;
    case shell::ConfigFileWrite::NotCreated: FailInstallation(FileFailure("cannot make", fileName, result.Error));
    case shell::ConfigFileWrite::WriteFailed:
      host::console::RunTimeError(FailureNumber(result.Error), "writing " + ShownName(fileName));
    case shell::ConfigFileWrite::CloseFailed:
      host::console::RunTimeError(host::DosErrorCode(result.Error), "closing " + ShownName(fileName));
  }
}

void MakeAccountFiles(std::string_view prefix) {
  // The file names are appended to the prefix as it stands, so it must already end in whatever
  // separates it from a name.
  std::string directory(prefix);
  host::console::WriteLine("Making data base file (TITHORA.DAT).....");
  MakeAndCloseDataFile(directory + store::kDataFileName);
  // Held from here on, so that no program logs on to the installation
  // before it is whole.
  newDataFile = OpenAndLock(directory + store::kDataFileName);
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

// Returns in three cases: there is no data file, there is one without records that does not count
// as previous, or the installation is unfinished. In the last two the lock stays held while the
// new files are made.
void GuardTarget(const InstallationPlaces& places, bool anyDataFileIsPrevious) {
  const std::string shown = places.Target;
  targetDataFile = OpenAndLock(DataFileName(places, store::kDataFileName));
  if (targetDataFile == kHeldByAProgram)
    FailInstallation("The data files on " + shown +
                         " are in use by TITHORA.EXE: log off first and start the installation again",
                     host::kExitDataFilesInUse);
  // Only -1 is left here, since a held lock has ended the installer above: no data file, so
  // nothing to protect.
  if (targetDataFile < 0) return;
  // Empty means whole or not looked at, which is why the next test asks for the flag again.
  std::string unfinished = anyDataFileIsPrevious ? UnfinishedFile(places) : std::string();
  if (HoldsRecords(targetDataFile) || (anyDataFileIsPrevious && unfinished.empty())) {
    RelinkProgramFile(InDosDirectory(places.Target, kProgramFileName));
    host::console::WriteLine("The TITHORA.DAT data file already exists on " + shown);
    host::console::WriteLine("Tithora has been previously installed.....");
    RingBell();
    EndInstaller();
  }
  // A data file without records that does not count as previous: the installation goes on without
  // a message.
  if (unfinished.empty()) return;
  host::console::WriteLine("The installation on " + shown + " was left unfinished (" + unfinished +
                           " is missing or cut short)");
  host::console::WriteLine("and holds no accounts: it is made anew.....");
  host::console::WriteLine();
}

}  // namespace install
