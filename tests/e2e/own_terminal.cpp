// A program on a pseudo-terminal of the test's own.
#include "tests/e2e/own_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/e2e/test_clock.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Runs a program as a child on a new pseudo-terminal and plays the terminal's side of it. Output
// reaches written_ only through ReadSome, which the waiting methods call in short turns until
// their deadline. WaitForExit reaps the child and sets ended_, which the destructor reads.
OwnTerminal::OwnTerminal(const OwnTerminalOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.Rows);
  size.ws_col = static_cast<unsigned short>(options.Columns);
  child_ = forkpty(&fd_, nullptr, nullptr, &size);
  // The parent leaves here, also with -1 after a failed fork; the child goes on and ends in execl
  // or _exit, never returning into the test.
  if (child_ != 0) return;
  if (chdir(options.WorkDirectory.c_str()) != 0) _exit(127);
  unsetenv("LINES");
  unsetenv("COLUMNS");
  unsetenv("TMUX");
  unsetenv("ESCDELAY");
  unsetenv("TITHORA_MOUSE");
  setenv("TERM", options.Term.c_str(), 1);
  setenv("LANG", options.Locale.c_str(), 1);
  setenv("LC_ALL", options.Locale.c_str(), 1);
  setenv("HOME", options.WorkDirectory.c_str(), 1);
  SetTestClock(options.Date);
  // Comes last so that a test's own values win over the defaults above.
  for (const auto& [name, value] : options.Environment) setenv(name.c_str(), value.c_str(), 1);
  execl(options.Program.c_str(), options.Program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

OwnTerminal::~OwnTerminal() {
  // Once reaped, the process id may belong to another process, so it must not be signalled again.
  if (child_ > 0 && !ended_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

bool OwnTerminal::ReadSome(int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd input{fd_, POLLIN, 0};
  if (poll(&input, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  ssize_t count = ::read(fd_, buffer, sizeof buffer);
  if (count <= 0) return false;
  written_.append(buffer, static_cast<size_t>(count));
  return true;
}

bool OwnTerminal::WaitForOutput(std::string_view text, size_t mark, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Searching all of written_ from the mark finds a text that arrived split over two reads.
    if (written_.size() > mark && written_.find(text, mark) != std::string::npos) return true;
    if (Clock::now() >= end) return false;
    ReadSome(50);
  }
}

void OwnTerminal::ReadFor(int milliseconds) {
  auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) ReadSome(50);
}

void OwnTerminal::Send(std::string_view bytes) {
  if (fd_ >= 0 && !bytes.empty()) (void)::write(fd_, bytes.data(), bytes.size());
}

void OwnTerminal::Resize(int columns, int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // A changed size makes the kernel send SIGWINCH to the terminal's foreground process group.
  ioctl(fd_, TIOCSWINSZ, &size);
}

std::optional<int> OwnTerminal::WaitForExit(int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      ended_ = true;
      // Last output may still wait in the terminal after the exit.
      ReadFor(100);
      // Death by SIGKILL gives -9, exit code 1 gives 1.
      return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }
    if (Clock::now() >= end) return std::nullopt;
    ReadSome(50);  // a program blocked on a full terminal would never end
  }
}

}  // namespace e2e
