// Whole reads and writes, going on after interruptions and partial
// transfers.
#include "host/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace host {
namespace {

// transfer(done) moves what is left after done bytes and returns what
// read(2) or write(2) return.
template <typename Transfer>
bool Whole(size_t length, Transfer transfer, InterruptionCheck check) {
  size_t done = 0;
  // An empty span makes no call, counts as done and leaves errno as it was.
  while (done < length) {
    // A transfer that returns 0 does not set errno, so a value left by an earlier interruption
    // would pass for a failure; clearing it on each pass keeps the end of the file apart from an
    // error.
    errno = 0;
    ssize_t n = transfer(done);
    if (n < 0 && errno == EINTR) {
      if (check != nullptr) check();
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadAll(int fd, std::span<uint8_t> bytes) {
  return Whole(bytes.size(), [&](size_t done) { return ::read(fd, bytes.data() + done, bytes.size() - done); },
               nullptr);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes, InterruptionCheck check) {
  return Whole(bytes.size(), [&](size_t done) { return ::write(fd, bytes.data() + done, bytes.size() - done); },
               check);
}

bool ReadAllAt(int fd, std::span<uint8_t> bytes, off_t offset) {
  return Whole(
      bytes.size(),
      [&](size_t done) {
        // The file offset moves on with the memory: of 100 bytes wanted at 512, 40 taken leave 60
        // to read at 552.
        return ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
      },
      nullptr);
}

bool WriteAllAt(int fd, std::span<const uint8_t> bytes, off_t offset) {
  return Whole(
      bytes.size(),
      [&](size_t done) {
        return ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
      },
      nullptr);
}

bool SyncDirectoryOf(std::string_view hostPath) {
  const size_t slash = hostPath.rfind('/');
  // "LPT1" gives ".", "/LPT1" gives "/" and "a/b/LPT1" gives "a/b"; a slash at 0 would otherwise
  // leave an empty name.
  const std::string directory =
      slash == std::string_view::npos ? "." : std::string(slash == 0 ? "/" : hostPath.substr(0, slash));
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  // close may change errno, and the caller needs the one fsync left.
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return synced;
}

}  // namespace host
