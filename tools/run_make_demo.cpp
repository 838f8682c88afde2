/*
 * Runs make_demo as a child process and gives a test its exit code and all it printed. Both output
 * streams share one pipe, which is read to its end before the child is waited for; otherwise a
 * long output could fill the pipe and leave both waiting. The folder helper turns any exit code
 * but 0 into a failure that carries the output.
 */
#include "tools/run_make_demo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tools::testing {

MakeDemoResult RunMakeDemo(const std::vector<std::string>& arguments) {
  MakeDemoResult result;
  int output[2];
  if (::pipe(output) != 0) return result;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    ::close(output[0]);
    ::close(output[1]);
    std::vector<char*> argv{const_cast<char*>(MAKE_DEMO_EXE)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(MAKE_DEMO_EXE, argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(output[0], buffer, sizeof buffer);
    if (count > 0)
      result.Output.append(buffer, static_cast<size_t>(count));
    else if (count < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  ::close(output[0]);
  int status = 0;
  // A child killed by a signal leaves the code at -1.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

::testing::AssertionResult MakeDemoFolder(const std::string& folder, const std::string& date) {
  MakeDemoResult made = RunMakeDemo({folder, "--date", date});
  if (made.ExitCode == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "make_demo ended with " << made.ExitCode << ": " << made.Output;
}

}  // namespace tools::testing
