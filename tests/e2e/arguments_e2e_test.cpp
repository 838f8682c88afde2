// The command line of the three programs: --help and --version on the
// standard output with status 0, before any screen or file is touched, and
// any other argument refused on one line with a non-zero status.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/exit_codes.h"
#include "host/version.h"
#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

struct Outcome {
  int Status = -1;
  std::string Out;
  std::string Err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
  return text;
}

// Runs the program with the arguments in a directory of its own, on the
// test's clock, with no terminal at all (input /dev/null, no TERM): what it
// answers needs none.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    close(out[0]);
    close(err[0]);
    if (chdir(directory.c_str()) != 0) _exit(127);
    unsetenv("TERM");
    SetTestClock();
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome outcome;
  outcome.Out = ReadAll(out[0]);  // small texts: the pipes never fill
  outcome.Err = ReadAll(err[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.Status = WEXITSTATUS(status);
  return outcome;
}

struct ProgramCase {
  const char* Path;
  std::string Name;   // as its help and version call it
  std::string Usage;  // the first line of its help
};

const ProgramCase kPrograms[] = {
    {TITHORA_EXE, "TITHORA.EXE", "usage: TITHORA.EXE [--help | --version]"},
    {TITHORA_INSTALL_EXE, "tithora-install", "usage: tithora-install [--help | --version]"},
    {TITHORA_EXPORT_EXE, "tithora-export", "usage: tithora-export [-C DIR] COMMAND [options]"},
};

TEST(ProgramArguments, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  for (const ProgramCase& p : kPrograms) {
    SCOPED_TRACE(p.Name);
    TestDirectory directory;
    Outcome help = RunProgram(p.Path, {"--help"}, directory.Path);
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.substr(0, help.Out.find('\n')), p.Usage);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(help.Out.find('\x1B'), std::string::npos) << "no terminal control in the help";

    Outcome version = RunProgram(p.Path, {"--version"}, directory.Path);
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, p.Name + " (Tithora) " + host::kTithoraVersion + "\n");
    EXPECT_EQ(version.Err, "");

    EXPECT_TRUE(std::filesystem::is_empty(directory.Path)) << "a file was made (LPT1, TITHORA.CFG ...)";
  }
}

TEST(ProgramArguments, AnyOtherArgumentIsRefusedOnOneLine) {
  const std::vector<std::string> wrong[] = {{"--verbose"}, {"x"}, {"-"}};
  for (const ProgramCase& p : kPrograms) {
    for (const std::vector<std::string>& arguments : wrong) {
      SCOPED_TRACE(p.Name + " " + arguments[0]);
      TestDirectory directory;
      Outcome refused = RunProgram(p.Path, arguments, directory.Path);
      EXPECT_EQ(refused.Status, host::kExitWrongArguments);
      EXPECT_EQ(refused.Out, "");
      ASSERT_FALSE(refused.Err.empty());
      EXPECT_EQ(refused.Err.find('\n'), refused.Err.size() - 1) << refused.Err;
      EXPECT_EQ(refused.Err.rfind(p.Name, 0), 0u) << "names the program: " << refused.Err;
      EXPECT_TRUE(std::filesystem::is_empty(directory.Path));
    }
  }
}

}  // namespace
}  // namespace e2e
