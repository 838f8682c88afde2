// What the tests of the demo share.
#include "tools/tools_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "shell/config.h"
#include "store/account_files.h"
#include "tools/demo_installation.h"

namespace tools::testing {

// Forks a child that becomes make_demo with both output streams on one pipe, reads the pipe to its
// end and only then collects the exit status. Waiting first could hang: a child with more output
// than the pipe holds blocks until someone reads. ExitCode 127 is also what the child gives when
// execv fails.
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
    e2e::SetTestClock(std::string(kDemoDate) + " 10:00:00");
    // The pointers borrow the strings of arguments, which outlive the execv; the list must end
    // with a null pointer.
    std::vector<char*> argv{const_cast<char*>(MAKE_DEMO_EXE)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(MAKE_DEMO_EXE, argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  char buffer[4096];
  // End of file comes only once every write end is closed, so the parent has to close its own copy
  // before this loop.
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
  // After a failed fork child is -1, which waitpid would take as "any child". A child ended by a
  // signal leaves ExitCode at -1.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

::testing::AssertionResult MakeDemoFolder(const std::string& folder, const std::string& date) {
  MakeDemoResult made = RunMakeDemo({folder, "--date", date});
  if (made.ExitCode == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "make_demo ended with " << made.ExitCode << ": " << made.Output;
}

bool OpenAccountFilesAsTheProgramDoes() {
  store::OpenAccountFiles(shell::DataPath);
  return store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen;
}

void CloseAccountFilesAsTheProgramDoes() { store::CloseAccountFiles(); }

std::vector<store::testing::IndexEntry> CheckNameIndexFile() {
  // The last argument matches the one MakeIndex takes for this index: true for names, false for
  // numbers.
  return store::testing::CheckIndexFile(store::AccountFileName(shell::DataPath, store::kNameIndexFileName), store::kNameKeyLength,
                                        true);
}

std::vector<store::testing::IndexEntry> CheckNumberIndexFile() {
  return store::testing::CheckIndexFile(store::AccountFileName(shell::DataPath, store::kNumberIndexFileName),
                                        store::kNumberKeyLength, false);
}

// Path is built from Directory, so Directory must stay declared before it.
DemoFolder::DemoFolder() : Path(Directory.Path + "/demo") {
  EXPECT_TRUE(MakeDemoFolder(Path, std::string(kDemoDate)));
}

e2e::SessionOptions TithoraInDemo(const DemoFolder& demo) {
  return e2e::TithoraIn(demo.Path, std::string(kDemoDate) + " 10:00:00");
}

::testing::AssertionResult LogOnAsUser(e2e::Session& session) {
  ::testing::AssertionResult logOn = e2e::LogOn(session, kDemoUserPassword);
  // Returned at once, so that the failure reported is the log-on's own.
  if (!logOn) return logOn;
  return session.WaitForText("User Main Menu");
}

::testing::AssertionResult LogOnAsSupervisor(e2e::Session& session) {
  ::testing::AssertionResult logOn = e2e::LogOn(session, kDemoSupervisorPassword);
  if (!logOn) return logOn;
  return session.WaitForText("Supervisory Menu");
}

::testing::AssertionResult LogOff(e2e::Session& session) {
  session.Keys({"Escape"});
  return session.WaitForText(e2e::kLogOnPrompt);
}

}  // namespace tools::testing
