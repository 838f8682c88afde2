// The real installer run for end-to-end tests.
#include "install/install_test_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <thread>

namespace install::testing {
namespace {

namespace fs = std::filesystem;

// Not a multiple of the installer's 32,000-byte buffer, so a copy needs two full reads and a short
// one of 6,001 bytes.
constexpr size_t kProgramFileLength = 70001;
constexpr auto kRunLimit = std::chrono::seconds(30);

// Pseudo-random bytes, the same in every run.
std::vector<uint8_t> ProgramFileBytes() {
  std::vector<uint8_t> bytes(kProgramFileLength);
  uint32_t state = 12345;
  for (uint8_t& b : bytes) {
    // The unsigned product wraps at 32 bits by definition, so the sequence is the same on every
    // host. The byte is taken from bits 16 to 23, since the low bits of such a generator repeat
    // after short periods.
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

// The output goes to outputFd: a pipe, or a file of the test's choice.
[[noreturn]] void RunInChild(const std::string& installer, const std::string& date, const std::string& workDirectory,
                             const std::string& home, int input, int output, const std::string& errorsPath,
                             long fileSizeLimit, int umaskBits) {
  // Opened before the chdir and the umask below, so neither changes where this file lies or which
  // permissions it gets.
  int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Exit code 126 marks a failed preparation and 127 a failed start. Both use _exit, so that the
  // forked copy of the test program runs no exit handlers and flushes no inherited stream buffers.
  if (output < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
      ::dup2(errors, STDERR_FILENO) < 0 || ::chdir(workDirectory.c_str()) != 0)
    _exit(126);
  ::setenv("HOME", home.c_str(), 1);
  if (umaskBits >= 0) ::umask(static_cast<mode_t>(umaskBits));
  e2e::SetTestClock(date);
  if (fileSizeLimit > 0) {
    // The installer itself must take a write past the limit as failing
    // with EFBIG: its signal is not ignored here.
    rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  ::execl(installer.c_str(), installer.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Whatever the pipe holds now, added to the text.
void Drain(int fd, std::string& text) {
  // Needs a non-blocking descriptor: read then fails when the pipe is empty for now and returns 0
  // at its end, and either one ends the loop. On a blocking descriptor it would wait for the
  // child.
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
}

}  // namespace

InstallerTest::InstallerTest()
    : home_(root_.Path + "/home"), work_(root_.Path + "/work"), programFile_(ProgramFileBytes()) {
  fs::create_directories(home_);
  fs::create_directories(work_);
  WriteBytes(work_ + "/TITHORA.EXE", programFile_);
}

InstallerRun InstallerTest::Run(std::string_view input, const std::string& outputFile) {
  return RunIn(work_, input, outputFile);
}

InstallerRun InstallerTest::RunIn(const std::string& workDirectory, std::string_view input,
                                  const std::string& outputFile) {
  InstallerRun run;
  std::string errorsPath = root_.Path + "/errors";
  // Captured through a pipe, which no file-size limit reaches.
  int outputFds[2] = {-1, -1};
  // With a file, only outputFds[1] is set. outputFds[0] stays -1, which tells the steps below that
  // there is nothing to drain, and run.Output stays empty.
  if (outputFile.empty() ? ::pipe(outputFds) != 0
                         : (outputFds[1] = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) < 0) {
    ADD_FAILURE() << "no output";
    return run;
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ADD_FAILURE() << "no pipe";
    return run;
  }
  pid_t child = ::fork();
  // The child must give up its copy of the write end, or its own standard input would never come
  // to an end.
  if (child == 0) {
    ::close(pipeFds[1]);
    if (outputFds[0] >= 0) ::close(outputFds[0]);
    RunInChild(installer_, date_, workDirectory, home_, pipeFds[0], outputFds[1], errorsPath, fileSizeLimit_, umask_);
  }
  ::close(pipeFds[0]);
  ::close(outputFds[1]);
  // Lets Drain return while the child is still running, so that the loop below can watch the
  // deadline.
  if (outputFds[0] >= 0) ::fcntl(outputFds[0], F_SETFL, O_NONBLOCK);
  // The answers are far smaller than a pipe holds: written whole at once.
  std::signal(SIGPIPE, SIG_IGN);
  // If the child has already ended, the write fails with EPIPE and shows as a failed expectation
  // instead of killing the test program.
  EXPECT_EQ(::write(pipeFds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(pipeFds[1]);

  auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  int status = 0;
  // waitpid gives 0 while the child runs. The pipe is emptied in every round, since a child
  // blocked on a full pipe would never end.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (outputFds[0] >= 0) Drain(outputFds[0], run.Output);
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the installer did not end; killed";
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (outputFds[0] >= 0) {
    // Takes what the child wrote between the last round and its end.
    Drain(outputFds[0], run.Output);
    ::close(outputFds[0]);
  }
  // A child killed at the deadline by SIGKILL, signal 9, gives -9.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  run.Errors = ReadText(errorsPath);
  return run;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// An empty file and a directory look alike in the result. The map is ordered by name, so two trees
// can be compared whatever order the file system lists them in.
std::map<std::string, std::vector<uint8_t>> Tree(const std::string& directory) {
  std::map<std::string, std::vector<uint8_t>> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
    std::string name = fs::relative(entry.path(), directory).string();
    tree[name] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : std::vector<uint8_t>{};
  }
  return tree;
}

// The length stands at bytes 12 and 13, low byte first: 300 is 0x012C and is stored as 2C 01. The
// record must therefore have at least 14 bytes.
std::vector<uint8_t> EmptyAccountFile(uint16_t recordLength) {
  std::vector<uint8_t> bytes(recordLength, 0);
  for (size_t i = 0; i < 4; ++i) bytes[i] = 0xFF;  // FreeListHead -1
  bytes[12] = static_cast<uint8_t>(recordLength & 0xFF);
  bytes[13] = static_cast<uint8_t>(recordLength >> 8);
  return bytes;
}

shell::ConfigRecord ReadConfig(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size(), shell::kConfigRecordSize) << path;
  // A wrong size has been reported but does not stop the test, so the bytes are cut or filled with
  // zeros to the exact length that the fixed-size span requires.
  bytes.resize(shell::kConfigRecordSize);
  return shell::DecodeConfig(std::span<const uint8_t, shell::kConfigRecordSize>(bytes.data(), bytes.size()));
}

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// The first line has no line feed before it and is tested on its own. Later lines are found by the
// line feed in front, which is then skipped: "b" in "a\nbc\nd" gives "bc\nd". Without such a line
// the result is empty.
std::string OutputFrom(const std::string& output, std::string_view lineStart) {
  if (output.starts_with(lineStart)) return output;
  size_t at = output.find("\n" + std::string(lineStart));
  return at == std::string::npos ? std::string() : output.substr(at + 1);
}

}  // namespace install::testing
