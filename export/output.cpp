// Opening, writing and putting in place the output of a command.
#include "export/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/exit.h"
#include "host/io.h"

namespace exporter {
namespace {

int standardOutput = STDOUT_FILENO;

// The temporary file of the output under way, removed when the program ends
// before the output is whole.
std::string partialOutput;

// Serves both as the exit procedure and as the cleanup of CloseOutput; the name is cleared, so a
// second call does nothing.
void RemovePartialOutput(int /*exitCode*/) {
  if (!partialOutput.empty()) ::unlink(partialOutput.c_str());
  partialOutput.clear();
}

std::string Failure(const std::string& what, const std::string& name, int errnoValue) {
  return "cannot " + what + " " + name + ": " + std::strerror(errnoValue);
}

// A stat failure other than a missing file counts as not regular: OpenOutput then tries to open
// the path itself and reports the error.
bool IsRegularOrMissing(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

}  // namespace

void SetStandardOutputAside() {
  // The lowest number asked for is 3, so the copy cannot land on one of the three standard
  // descriptors.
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
  if (!IsRegularOrMissing(*path)) {
    output.Fd = ::open(path->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (output.Fd < 0) problem = Failure("write", *path, errno);
    return output.Fd >= 0;
  }
  // Lying in the same directory, the temporary file can be renamed onto the target within one file
  // system. mkostemp writes the real name over the X's, so the string is kept only afterwards.
  std::string temporary = *path + ".partial-XXXXXX";
  output.Fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (output.Fd < 0) {
    problem = Failure("write", *path, errno);
    return false;
  }
  output.TemporaryPath = temporary;
  partialOutput = temporary;
  host::SetExitProcedure(RemovePartialOutput);
  return true;
}

void WriteOutput(Output& output, std::string_view bytes) {
  // After the first failure later writes are skipped, and CloseOutput reports that first error.
  if (output.Errno != 0) return;
  if (!host::WriteAll(output.Fd, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
    output.Errno = errno != 0 ? errno : ENOSPC;
}

bool CloseOutput(Output& output, std::string& problem) {
  int failure = output.Errno;
  // A close can bring up a delayed write error, so it comes before the rename and can prevent it.
  if (output.Fd != standardOutput && ::close(output.Fd) != 0 && failure == 0) failure = errno;
  output.Fd = -1;
  if (failure == 0 && !output.TemporaryPath.empty() &&
      ::rename(output.TemporaryPath.c_str(), output.Path.c_str()) != 0)
    failure = errno;
  // After a successful rename the temporary name is gone, so it is forgotten first; on failure it
  // is still set and the next call unlinks the file.
  if (failure == 0) partialOutput.clear();
  RemovePartialOutput(0);
  if (failure != 0) {
    problem = Failure("write", output.Name, failure);
    return false;
  }
  return true;
}

}  // namespace exporter
