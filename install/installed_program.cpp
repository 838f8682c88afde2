// The program file of a new installation.
#include "install/installed_program.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/console.h"
#include "host/dos_path.h"
#include "host/io.h"
#include "install/dialogue.h"
#include "install/installation_files.h"

namespace install {
namespace {

// The directory of the running installer's own file.
std::string InstallerDirectory() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the length it returns.
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string self(path, static_cast<size_t>(length));
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

bool IsRegularFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Device and inode together identify a file. stat follows links, so a symbolic or hard link to the
// open file counts as the same; a missing path does not.
bool SameFile(int fd, const std::string& path) {
  struct stat first, second;
  return ::fstat(fd, &first) == 0 && ::stat(path.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Compares the text of the link, not the file it leads to, so a link that reaches the program by
// another path counts as different. What is not a link makes readlink fail and gives false.
bool IsLinkTo(const std::string& path, const std::string& target) {
  char text[PATH_MAX];
  ssize_t length = ::readlink(path.c_str(), text, sizeof text - 1);
  return length > 0 && std::string(text, static_cast<size_t>(length)) == target;
}

[[noreturn]] void FailToLink(std::string_view destination, int error) {
  FailInstallation(FileFailure("cannot link", destination, error));
}

}  // namespace

std::string InstalledProgramPath() {
  std::string directory = InstallerDirectory();
  if (directory.empty()) return {};
  std::string candidate = directory + "/" + TITHORA_PROGRAM_FROM_INSTALLER;
  if (!IsRegularFile(candidate)) return {};
  char resolved[PATH_MAX];
  // Removes links and ".." from the path, so the link made from it is absolute and leads straight
  // to the program.
  if (::realpath(candidate.c_str(), resolved) == nullptr) return {};
  return resolved;
}

// The installed program comes first, then copySource, then a file beside the installer. On return
// either LinkTo is filled or CopyFrom is an open descriptor, and PlaceProgramFile tells the two
// apart by LinkTo.
ProgramSource FindProgramSource(std::string_view copySource) {
  ProgramSource source;
  source.LinkTo = InstalledProgramPath();
  if (!source.LinkTo.empty()) return source;
  source.CopyFrom = host::OpenDosFile(copySource, O_RDONLY | O_CLOEXEC);
  if (source.CopyFrom >= 0) return source;
  // Put into words before the second attempt, which would overwrite errno; if that fails too, the
  // message gives both reasons.
  std::string reason = FileFailure("cannot read", copySource, errno);
  std::string directory = InstallerDirectory();
  if (!directory.empty()) {
    std::string beside = directory + "/" + kProgramFileName;
    source.CopyFrom = host::OpenRegularFile(beside, O_RDONLY | O_CLOEXEC);
    if (source.CopyFrom >= 0) return source;
    reason += ", nor " + beside + " beside the installer: " + host::FileFailureText(errno);
  }
  FailInstallation(reason);
}

void PlaceProgramFile(const ProgramSource& source, std::string_view staged, std::string_view target) {
  std::string targetPath = host::HostPath(target);
  if (source.LinkTo.empty()) {
    // When the target already is the source file, nothing is staged and the file stays as it is.
    if (!SameFile(source.CopyFrom, targetPath)) CopyProgramFile(source.CopyFrom, staged);
    return;
  }
  // The installed program itself (an installation made in the package's
  // own directory), or a link to it, stays as it is.
  int program = ::open(source.LinkTo.c_str(), O_RDONLY | O_CLOEXEC);
  bool itself = program >= 0 && SameFile(program, targetPath);
  if (program >= 0) ::close(program);
  if (itself) return;
  std::string link = host::HostPath(staged);
  // The link is made under the staged name, but a failure names the target, the place the user
  // knows. A name without a host path sets no errno, so ENOENT is given for it.
  if (link.empty() || ::symlink(source.LinkTo.c_str(), link.c_str()) != 0) FailToLink(target, link.empty() ? ENOENT : errno);
}

void RelinkProgramFile(std::string_view programFile) {
  std::string program = InstalledProgramPath();
  std::string link = host::HostPath(programFile);
  struct stat status;
  // Only an existing symbolic link with a different text is renewed. A copied program file, a
  // missing one and a link that is already right are left alone.
  if (program.empty() || link.empty() || ::lstat(link.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) ||
      IsLinkTo(link, program))
    return;
  host::console::WriteLine("Linking program file (TITHORA.EXE).....");
  // Made under a name of its own and renamed over the old link, so that
  // the installation never is without its program file.
  std::string fresh = link + ".new";
  ::unlink(fresh.c_str());
  if (::symlink(program.c_str(), fresh.c_str()) != 0) FailToLink(programFile, errno);
  // rename puts the new link in place of the old in one step, and the directory is then synced so
  // that the change outlasts a crash.
  if (::rename(fresh.c_str(), link.c_str()) != 0 || !host::SyncDirectoryOf(link)) {
    // Kept for the message, since the unlink that follows may change errno.
    int error = errno;
    ::unlink(fresh.c_str());
    FailToLink(programFile, error);
  }
  host::console::WriteLine();
}

}  // namespace install
