#include "host/dos_path.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::string CutFileName(std::string_view dosName) {
  return std::string(dosName.substr(0, kMaxFileNameLength));
}

// First version: drive letters and separators only; letter case is matched
// exactly.
std::string HostPath(std::string_view dosName) {
  std::string path;
  std::string_view rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':') {
    char drive = rest[0];
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    const char* home = std::getenv("HOME");
    path = home != nullptr ? home : "";
    if (drive != 'C') {
      path += '/';
      path += drive;
    }
    path += '/';
    rest.remove_prefix(2);
  }
  for (char c : rest) path += (c == '\\') ? '/' : c;
  return path;
}

int OpenDosFile(std::string_view dosName, int flags, int mode) {
  return ::open(HostPath(dosName).c_str(), flags, mode);
}
bool MakeDosDirectory(std::string_view dosName) { return ::mkdir(HostPath(dosName).c_str(), 0755) == 0; }
bool RemoveDosFile(std::string_view dosName) { return ::unlink(HostPath(dosName).c_str()) == 0; }
bool RenameDosFile(std::string_view from, std::string_view to) {
  return ::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}
bool DosFileExists(std::string_view dosName) {
  struct stat st;
  return ::stat(HostPath(dosName).c_str(), &st) == 0;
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
    default: return 5;
  }
}

}  // namespace host
