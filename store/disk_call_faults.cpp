// The disk calls of a test's process passed through a counter (see
// store_test_support.h): each is defined here in front of the C library's,
// which it calls when no fault is due.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>

#include "store/store_test_support.h"

namespace store::testing {
namespace {

// Counts the disk calls of the process and makes a chosen one fail or kill the process. Each
// wrapper looks up the real function once, asks DiskCallFails and calls through only when that is
// false. All kinds of call share one count: with nth 3, a write, an fsync and a rename put the
// fault on the rename.
struct Armed {
  long Nth = 0;
  DiskCallFault Fault = DiskCallFault::None;
  int Errno = 0;
  long Seen = 0;
  std::function<void(DiskCall)> Watcher;
};

// The static inside the function is built at first use, so a disk call made while other globals
// are still being constructed finds it ready.
Armed& State() {
  static Armed armed;
  return armed;
}

}  // namespace

void ArmDiskCallFault(long nth, DiskCallFault fault, int errnoValue) {
  Armed& armed = State();
  armed.Nth = nth;
  armed.Fault = fault;
  armed.Errno = errnoValue;
  armed.Seen = 0;
}

long DiskCallsSeen() { return State().Seen; }

void WatchDiskCalls(std::function<void(DiskCall)> watcher) { State().Watcher = std::move(watcher); }

// True when the call is to fail (errno set); a kill does not return.
bool DiskCallFails(DiskCall call) {
  Armed& armed = State();
  // The watcher runs before the count is raised, so a fault it arms with nth 1 hits this very
  // call.
  if (armed.Watcher) armed.Watcher(call);
  // The count starts at 0 and is raised before the comparison, so nth 1 is the next call and nth 0
  // matches none. Calls after the nth go through again.
  if (++armed.Seen != armed.Nth) return false;
  if (armed.Fault == DiskCallFault::Kill) ::raise(SIGKILL);
  if (armed.Fault != DiskCallFault::Fail) return false;
  errno = armed.Errno;
  return true;
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT searches behind this definition; an ordinary lookup could find the wrapper itself,
  // which would then call itself without end.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace store::testing

using store::testing::DiskCall;
using store::testing::DiskCallFails;
using store::testing::Next;

extern "C" {

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (DiskCallFails(DiskCall::Write)) return -1;
  return next(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  if (DiskCallFails(DiskCall::Write)) return -1;
  return next(fd, bytes, count, offset);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  struct stat status;
  // Only regular files count, so output to a terminal or pipe does not shift the numbering.
  // DiskCallFails stands last because asking it already counts the call.
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && DiskCallFails(DiskCall::Write)) return -1;
  return next(fd, bytes, count);
}

int fsync(int fd) {
  static auto next = Next<int (*)(int)>("fsync");
  if (DiskCallFails(DiskCall::Sync)) return -1;
  return next(fd);
}

int fdatasync(int fd) {
  static auto next = Next<int (*)(int)>("fdatasync");
  if (DiskCallFails(DiskCall::Sync)) return -1;
  return next(fd);
}

int rename(const char* from, const char* to) noexcept {
  static auto next = Next<int (*)(const char*, const char*)>("rename");
  if (DiskCallFails(DiskCall::Rename)) return -1;
  return next(from, to);
}

int ftruncate(int fd, off_t length) noexcept {
  static auto next = Next<int (*)(int, off_t)>("ftruncate");
  if (DiskCallFails(DiskCall::Truncate)) return -1;
  return next(fd, length);
}

}  // extern "C"
