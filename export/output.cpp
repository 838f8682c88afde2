// Opening, writing and putting in place the output of a command.
#include "export/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "host/dos_path.h"
#include "host/exit.h"
#include "host/io.h"

namespace exporter {
namespace {

// Carries a result from opening to its final place. Opening chooses between the standard output, a
// pipe or device written directly, and a temporary file; writes then keep their first failure in
// the Output, and closing reports it or renames the temporary file. The temporary names are also
// held in a list shared with the exit procedure, so each way of ending an output must take its
// name off that list.
int standardOutput = STDOUT_FILENO;

// The temporary files of the outputs under way, removed when the program
// ends before they are whole.
std::vector<std::string> partialOutputs;

void RemovePartialOutputs(int /*exitCode*/) {
  for (const std::string& name : partialOutputs) ::unlink(name.c_str());
  partialOutputs.clear();
}

void ForgetPartialOutput(const std::string& name) {
  partialOutputs.erase(std::remove(partialOutputs.begin(), partialOutputs.end(), name), partialOutputs.end());
}

std::string Failure(const std::string& what, const std::string& name, int errnoValue) {
  return "cannot " + what + " " + name + ": " + std::strerror(errnoValue);
}

// A named pipe or a device in the output's place, opened without waiting
// and then written as usual; -1 with the reason in problem when it is a
// pipe without a reader or anything else than a pipe or a device.
int OpenInPlace(const std::string& path, std::string& problem) {
  // With O_NONBLOCK a pipe without a reader fails at once with ENXIO instead of waiting; O_NOCTTY
  // keeps a terminal device from becoming the controlling terminal.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    problem = errno == ENXIO ? "cannot write " + path + ": a named pipe without a reader is in its place"
                             : Failure("write", path, errno);
    return -1;
  }
  struct stat status {};
  // The type is checked again on the descriptor, because the path may have changed since lstat.
  // Clearing O_NONBLOCK lets writes to a full pipe wait rather than fail with EAGAIN.
  if (::fstat(fd, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    problem = "cannot write " + path + ": " + host::FileFailureText(host::kNotRegularFileErrno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void SetStandardOutputAside() {
  // The copy is made before descriptor 1 is replaced, and numbered 3 or higher so that it cannot
  // land on a standard descriptor that happens to be closed.
  int result = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (result < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return;
  standardOutput = result;
}

bool OpenOutput(const std::optional<std::string>& path, bool binary, Output& output, std::string& problem) {
  output = Output{};
  if (!path) {
    output.Name = "the standard output";
    if (binary && ::isatty(standardOutput) == 1) {
      problem = "will not write a picture or a PDF onto a terminal: name a file with -o";
      return false;
    }
    output.Fd = standardOutput;
    return true;
  }
  output.Name = *path;
  output.Path = *path;
  struct stat status {};
  const bool missing = ::lstat(path->c_str(), &status) != 0;
  // A path that does not exist yet is fine; other lstat failures, such as a folder that may not be
  // searched, end here.
  if (missing && errno != ENOENT) {
    problem = Failure("write", *path, errno);
    return false;
  }
  if (!missing && S_ISLNK(status.st_mode)) {
    problem = "cannot write " + *path + ": " + host::FileFailureText(ELOOP);
    return false;
  }
  if (!missing && S_ISDIR(status.st_mode)) {
    problem = "cannot write " + *path + ": " + host::FileFailureText(EISDIR);
    return false;
  }
  if (!missing && !S_ISREG(status.st_mode)) {
    output.Fd = OpenInPlace(*path, problem);
    return output.Fd >= 0;
  }
  // Being in the same directory keeps the later rename within one file system. mkostemp fills in
  // the X's in this string, so it is stored only after the call.
  std::string temporary = *path + ".partial-XXXXXX";
  output.Fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (output.Fd < 0) {
    problem = Failure("write", *path, errno);
    return false;
  }
  output.TemporaryPath = temporary;
  partialOutputs.push_back(temporary);
  host::SetExitProcedure(RemovePartialOutputs);
  return true;
}

void WriteOutput(Output& output, std::string_view bytes) {
  if (output.Errno != 0) return;
  // Errno 0 means no failure, so a failed write that left errno at 0 is recorded as a full disk.
  if (!host::WriteAll(output.Fd, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
    output.Errno = errno != 0 ? errno : ENOSPC;
}

bool CloseOutput(Output& output, std::string& problem) {
  int failure = output.Errno;
  // Closing can report a delayed write error, so it counts before the rename; an earlier write
  // failure takes precedence. The standard output is left open.
  if (output.Fd != standardOutput && ::close(output.Fd) != 0 && failure == 0) failure = errno;
  output.Fd = -1;
  // The rename replaces an existing file in one step, so a reader finds either the old file or the
  // whole new one.
  if (failure == 0 && !output.TemporaryPath.empty() &&
      ::rename(output.TemporaryPath.c_str(), output.Path.c_str()) != 0)
    failure = errno;
  if (failure != 0 && !output.TemporaryPath.empty()) ::unlink(output.TemporaryPath.c_str());
  ForgetPartialOutput(output.TemporaryPath);
  if (failure != 0) {
    problem = Failure("write", output.Name, failure);
    return false;
  }
  return true;
}

void AbandonOutput(Output& output) {
  if (output.Fd >= 0 && output.Fd != standardOutput) ::close(output.Fd);
  // With -1 here, a second call does not close a descriptor number that may since belong to
  // another file.
  output.Fd = -1;
  if (!output.TemporaryPath.empty()) ::unlink(output.TemporaryPath.c_str());
  ForgetPartialOutput(output.TemporaryPath);
}

}  // namespace exporter
