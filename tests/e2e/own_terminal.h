// A real program on a pseudo-terminal of the test's own instead of a tmux
// pane, for what tmux hides: the bytes the program writes (the window-size
// request, mouse reporting, the character set), a window that takes the
// size asked for or the size the user gives it, Esc sent alone with a
// pause after it, and a locale tmux would translate.
//
// The program runs in a working directory of the test's, with HOME there,
// the clock starting at a fixed date (libfaketime) and the environment
// given; everything it writes is kept.  The destructor kills a program
// still running.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/test_clock.h"

namespace e2e {

struct OwnTerminalOptions {
  std::string Program;
  std::string WorkDirectory;
  int Columns = 80;
  int Rows = 25;
  std::string Term = "xterm-256color";
  std::string Locale = "C.UTF-8";
  std::string Date = std::string(kTestDate);
  std::vector<std::pair<std::string, std::string>> Environment;  // set on top
};

class OwnTerminal {
 public:
  explicit OwnTerminal(const OwnTerminalOptions& options);
  ~OwnTerminal();
  OwnTerminal(const OwnTerminal&) = delete;
  OwnTerminal& operator=(const OwnTerminal&) = delete;

  // Reads what the program writes until text has come since mark (an
  // offset into Written()) or the time is up; true when it came.
  bool WaitForOutput(std::string_view text, size_t mark = 0, int timeoutMs = 10000);
  // Reads what the program writes for the time.
  void ReadFor(int milliseconds);
  // Everything the program has written so far.
  const std::string& Written() const { return written_; }

  void Send(std::string_view bytes);
  // The window takes a new size, as when the terminal honours a request or
  // the user drags it; the program gets SIGWINCH.
  void Resize(int columns, int rows);

  // The exit code, -n when signal n killed it, or nothing within the time.
  std::optional<int> WaitForExit(int timeoutMs = 10000);

 private:
  bool ReadSome(int timeoutMs);

  int fd_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  std::string written_;
};

}  // namespace e2e
