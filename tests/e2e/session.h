// One run of a real program for an end-to-end test: the program runs in a
// tmux pane of a tmux server of its own (tmux -L NAME -f /dev/null, its
// socket in the test's own directory), at a fixed size, with the clock
// starting at a fixed date and running on (tests/e2e/test_clock.h), in a
// working directory and with a HOME of the test's own, a given TERM and a
// UTF-8 locale.  So tests run in parallel without meeting.
//
// The pane runs a small shell script that records the terminal modes before
// and after the program and writes one line ("e2e: before the program") on
// the normal screen first, so that a test can see that the program gave the
// screen back.  The program is started by e2e_launch, which records its
// process id and how it ended.  After the program the script stays (a few
// minutes at most) so that the pane shows the terminal as the program left
// it; should the script end early, the pane stays all the same
// (remain-on-exit).
//
// Sanitizer builds: the program's ASan/UBSan reports go to files in the
// test's directory instead of the pane; a report makes the test fail.
//
// The destructor always stops the tmux server (which hangs up on a program
// still running), waits for the program to end (killing it by its pid when
// it will not), checks for sanitizer reports and removes the directory; on
// a failed test the directory is kept and its path printed.
//
// Waits poll the pane every 50 ms up to a timeout; no test sleeps a fixed
// time to wait for the program.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/screen.h"
#include "tests/e2e/test_clock.h"

namespace e2e {

constexpr int kDefaultTimeoutMs = 10000;

struct SessionOptions {
  std::string Program;                          // path of the executable
  std::string Term = "tmux-256color";           // in ncurses-base, so on every Debian machine
  std::string Locale = "C.UTF-8";
  std::string Date{kTestDate};                  // local time (TZ=UTC) at which the clock starts
  int Columns = 80;
  int Rows = 25;
  std::string WorkDirectory;  // empty: a fresh directory "work" in the session's directory
  std::string Home;           // empty: a fresh directory "home" in the session's directory
  int FileSizeLimitBlocks = 0;  // the program's file-size limit (sh's ulimit -f, 512-byte blocks); 0: none
  // The pane runs an interactive shell with job control (sh -i, prompt
  // "$ ") instead of the program; StartProgram types the command that runs
  // it, so Ctrl-Z and fg work as at a user's prompt.
  bool InteractiveShell = false;
};

// Modes of the pane, as tmux reports them.
struct PaneState {
  bool Dead = false;           // the pane's script has ended
  bool AlternateScreen = false;
  bool CursorVisible = false;
  bool MouseReporting = false;
  bool KeypadApplication = false;
  int Columns = 0;
  int Rows = 0;
};

class Session {
 public:
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& Directory() const { return directory_; }
  const std::string& WorkDirectory() const { return options_.WorkDirectory; }
  const std::string& Home() const { return options_.Home; }

  // Keys by tmux's names ("F10", "Enter", "Escape", "Up", "C-Left",
  // "M-x", "BTab" ...), one after the other.  An Escape is sent on its own
  // and followed by a pause longer than the program's Esc delay, so that
  // it is not taken for the start of Alt with the next key.
  void Keys(std::initializer_list<std::string_view> names);
  // Characters typed as they stand.
  void Type(std::string_view text);
  // Bytes sent to the program as the terminal would send them (a mouse
  // report, for instance), in one piece.
  void SendBytes(std::string_view bytes);

  // With InteractiveShell: types the command that runs the program, and
  // Enter, at the shell's prompt.
  void StartProgram();

  Screen Capture();

  // Polls the screen until the condition holds.  On a timeout the result
  // says what was awaited and shows the last screen.
  testing::AssertionResult WaitUntil(const std::function<bool(const Screen&)>& condition,
                                     std::string_view what, int timeoutMs = kDefaultTimeoutMs);
  // A text (PC codes) anywhere on the screen, or at a column and row.
  testing::AssertionResult WaitForText(std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  testing::AssertionResult WaitForTextAt(int column, int row, std::string_view text,
                                         int timeoutMs = kDefaultTimeoutMs);

  // The exit code of the program, -n when signal n killed it, or nothing
  // when it has not ended within the time.
  std::optional<int> WaitForExit(int timeoutMs = kDefaultTimeoutMs);

  // The process id of the program itself; 0 when it did not start in time.
  int ProgramPid(int timeoutMs = kDefaultTimeoutMs);
  void Signal(int signal);

  // The window takes a new size; the program gets SIGWINCH.
  void Resize(int columns, int rows);
  // Closes the pane: the program loses its terminal.
  void HangUp();

  PaneState State();

  // After the program has ended: the pane is in its normal screen again,
  // with the line written before the program, the cursor shown, no mouse
  // reporting, and the terminal modes as they were before.
  testing::AssertionResult TerminalGivenBack();
  // The same without the screen: tmux rewraps the normal screen when the
  // window is resized while the program runs.
  testing::AssertionResult TerminalModesGivenBack();

 private:
  // Runs tmux on the session's server; its output.
  std::string Tmux(const std::vector<std::string>& arguments, bool mustSucceed = true);
  testing::AssertionResult GivenBack(bool screenToo);
  void CheckSanitizerReports();

  SessionOptions options_;
  std::string launchCommand_;
  std::string directory_;
  std::string server_;
  bool serverRunning_ = false;
  bool sanitizerChecked_ = false;
  long lastEscapeAtMs_ = -1000000;
};

}  // namespace e2e
