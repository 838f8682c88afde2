// DOS file names mapped onto the host's files.
#include "host/dos_path.h"

#include "host/io.h"
#include "host/run_time_errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {
namespace {

// The host path of a name that can name nothing (a drive without a disk,
// a parent above a root): every host call on it fails with ENOENT.
const std::string kNoPath;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory that stands for a drive, or kNoPath when the drive has no
// disk in it (its directory does not exist, or there is no home directory).
std::string DriveDirectory(char letter) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return kNoPath;
  std::string directory = home;
  if (letter != 'C') {
    if (directory.back() != '/') directory += '/';
    directory += letter;
  }
  return IsDirectory(directory) ? directory : kNoPath;
}

std::string Join(const std::string& root, const std::vector<std::string>& parts) {
  std::string path = root;
  for (const std::string& part : parts) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
  }
  return path.empty() ? "." : path;
}

// The existing entry of a directory that a DOS name component stands for:
// the entry spelled exactly so, else the first one (in byte order) that
// differs only in letter case, else the component as spelled, for an entry
// to be created.
std::string MatchEntry(const std::string& directory, const std::string& component) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return component;
  std::string match;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == component) {
      match = component;
      found = true;
      break;
    }
    if (SameLetters(name, component) && (!found || name < match)) {
      match = name;
      found = true;
    }
  }
  ::closedir(dir);
  return found ? match : component;
}

}  // namespace

std::string CutFileName(std::string_view dosName) {
  return std::string(dosName.substr(0, kMaxFileNameLength));
}

std::string HostPath(std::string_view dosName) {
  // Where the name starts: a drive's directory, the root of the host's
  // file system, or (empty) the working directory.  ".." may not climb
  // above a drive's directory or the root, as a DOS root has no parent.
  if (dosName.empty()) return kNoPath;
  std::string root;
  bool rooted = false;
  std::string_view rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = UpperCase(rest[0]);
    if (letter < 'A' || letter > 'Z') return kNoPath;
    root = DriveDirectory(letter);
    if (root.empty()) return kNoPath;
    rooted = true;
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    root = "/";
    rooted = true;
  }

  std::vector<std::string> parts;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string component(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (rooted)
        return kNoPath;
      else
        parts.push_back(component);
      continue;
    }
    parts.push_back(MatchEntry(Join(root, parts), component));
  }

  std::string path = Join(root, parts);
  if (IsSeparator(dosName.back()) && path.back() != '/') path += '/';
  return path;
}

int OpenRegularFile(const std::string& hostPath, int flags, int mode) {
  if ((flags & O_CREAT) != 0 || (flags & O_ACCMODE) != O_RDONLY) flags |= O_NOFOLLOW;
  int fd = ::open(hostPath.c_str(), flags | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat status;
  int problem = 0;
  if (::fstat(fd, &status) != 0)
    problem = errno;
  else if (S_ISDIR(status.st_mode))
    problem = EISDIR;
  else if (!S_ISREG(status.st_mode))
    problem = kNotRegularFileErrno;
  else if ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    problem = errno;
  if (problem == 0) return fd;
  ::close(fd);
  errno = problem;
  return -1;
}

std::string FileFailureText(int errnoValue) {
  switch (errnoValue) {
    case 0: return "the file ends too soon or the disk is full";
    case kNotRegularFileErrno: return "not a regular file (a named pipe, a device or a socket is in its place)";
    case EISDIR: return "a directory is in the place of the file";
    case ELOOP: return "a symbolic link is in the place of the file; it is not followed";
    default: return std::strerror(errnoValue);
  }
}

std::string AbsoluteHostPath(std::string_view dosName) {
  std::string path = HostPath(dosName);
  if (path.empty() || path.front() == '/') return path;
  char* working = ::getcwd(nullptr, 0);
  if (working == nullptr) return path;
  path = std::string(working) + (path == "." ? "" : "/" + path);
  std::free(working);
  return path;
}

std::string DosNameWithHostPath(std::string_view dosName) {
  std::string path = AbsoluteHostPath(dosName);
  std::string text(dosName);
  if (path.empty()) return text + " (no such place on this machine)";
  return text + " (" + path + ")";
}

int OpenDosFile(std::string_view dosName, int flags, int mode) { return OpenRegularFile(HostPath(dosName), flags, mode); }
bool MakeDosDirectory(std::string_view dosName) {
  const std::string path = HostPath(dosName);
  if (::mkdir(path.c_str(), kPrivateDirectoryMode) != 0) return false;
  // 0700 whatever the umask took away, set through the new directory
  // itself, never through a link put in its place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const bool set = fd >= 0 && ::fchmod(fd, kPrivateDirectoryMode) == 0;
  const int savedErrno = errno;
  if (fd >= 0) ::close(fd);
  errno = savedErrno;
  return set;
}
bool RemoveDosFile(std::string_view dosName) { return ::unlink(HostPath(dosName).c_str()) == 0; }
bool RenameDosFile(std::string_view from, std::string_view to) {
  return ::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}
bool SyncDosDirectoryOf(std::string_view dosName) {
  std::string path = HostPath(dosName);
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  return SyncDirectoryOf(path);
}
bool DosFileExists(std::string_view dosName) {
  struct stat st;
  return ::stat(HostPath(dosName).c_str(), &st) == 0;
}
bool LinkDosFile(std::string_view from, std::string_view to) {
  return ::link(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}
bool DosDirectoryOfWritable(std::string_view dosName) {
  std::string path = HostPath(dosName);
  if (path.empty()) return false;
  std::string::size_type slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return ::access(directory.c_str(), W_OK | X_OK) == 0;
}
bool ChangeDosDirectory(std::string_view dosName) { return ::chdir(HostPath(dosName).c_str()) == 0; }

int DosErrorCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: case EEXIST: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EXDEV: return 17;
    case ENOSPC: case EDQUOT: case EFBIG: return kDiskWriteError;  // a full disk
    default: return 5;
  }
}

int DiskErrorCode(int errnoValue, int diskError) {
  return errnoValue == 0 || errnoValue == EIO ? diskError : DosErrorCode(errnoValue);
}

}  // namespace host
