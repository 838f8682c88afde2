// The installed TITHORA.EXE and the links to it.
#include "install/installed_program.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/dos_path.h"
#include "install/dialogue.h"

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

// Device and inode together identify a file, whatever path, hard link or symbolic link leads to
// it. False when either path cannot be examined.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Compares the text stored in the link, not the file it leads to: a link that spells the same
// target differently does not match. A path that is no link makes readlink fail and gives false.
bool IsLinkTo(const std::string& path, const std::string& target) {
  char text[PATH_MAX];
  ssize_t length = ::readlink(path.c_str(), text, sizeof text - 1);
  return length > 0 && std::string(text, static_cast<size_t>(length)) == target;
}

}  // namespace

std::string InstalledProgramPath() {
  std::string directory = InstallerDirectory();
  if (directory.empty()) return {};
  std::string candidate = directory + "/" + TITHORA_PROGRAM_FROM_INSTALLER;
  if (!IsRegularFile(candidate)) return {};
  char resolved[PATH_MAX];
  // The resolved path is absolute, so a link made from it does not depend on the directory it
  // stands in.
  if (::realpath(candidate.c_str(), resolved) == nullptr) return {};
  return resolved;
}

void LinkProgramFile(const std::string& program, std::string_view destination) {
  std::string link = host::HostPath(destination);
  if (link.empty()) FailInstallation("cannot link " + std::string(destination) + ": not a path of this system");
  if (::symlink(program.c_str(), link.c_str()) == 0) return;
  if (errno != EEXIST) FailInstallation(FileFailure("cannot link", destination, errno));
  // A link left by an earlier installation is already right, so installing again changes nothing.
  if (IsLinkTo(link, program)) return;
  // The installed program itself (an installation made in the package's
  // own directory) is never removed.
  struct stat status;
  // lstat looks at the name itself: a symbolic link goes on to be replaced even if it leads to the
  // program, while a real file is kept if it is the program.
  if (::lstat(link.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) && SameFile(link, program)) return;
  // symlink does not replace an existing name, so the old one must go first. A directory there
  // makes unlink fail, which ends the installation.
  if (::unlink(link.c_str()) != 0 || ::symlink(program.c_str(), link.c_str()) != 0)
    FailInstallation(FileFailure("cannot link", destination, errno));
}

}  // namespace install
