// One run of a real program in tmux.
#include "tests/e2e/session.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Runs a program in a pane of a private tmux server and drives it through tmux client commands.
// The constructor writes and starts a script; the script and the launcher leave small files in the
// session's directory (pid, ending, terminal modes), and the waiting methods poll those files or
// the captured screen up to a deadline. The input methods share the time of the last Escape, so
// that what follows it comes late enough. The modes given back can be checked only after the
// program has ended. The destructor stops the server first, then waits for the ending, reads the
// sanitizer reports and only then removes the directory.
constexpr int kPollMs = 50;
// Longer than the program's Esc delay (50 ms): an Escape followed by a key
// within it would be Alt with that key.
constexpr int kEscapePauseMs = 150;
// How long the end of a test waits for a program that the hang-up of its
// pane should have ended.
constexpr int kEndWaitMs = 5000;

// One name serves every session, since each has a tmux server of its own.
constexpr const char* kSessionName = "e2e";
// How long the pane outlives the program, should the test not end it.
constexpr int kLingerSeconds = 300;

// GivenBack looks for this at column 1, row 1. It is plain ASCII, so its length in bytes is its
// width in cells.
constexpr std::string_view kBeforeLine = "e2e: before the program";

// The steady clock keeps deadlines right when the wall clock is set; the value means something
// only as a difference.
long NowMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Zero or less returns at once, so callers pass a remaining time without checking its sign.
void PauseMs(long milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A file that cannot be opened reads as empty, which GivenBack counts as not written yet.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Status stays -1 when the pipe or fork failed or a signal ended the command, so it never passes
// for success.
struct CommandResult {
  int Status = -1;
  std::string Output;  // standard output and error
};

// Runs a program with its arguments (no shell), with TMUX_TMPDIR set and
// TMUX unset, and collects what it writes.
CommandResult RunCommand(const std::vector<std::string>& arguments, const std::string& tmuxDirectory) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    // The copies on standard output and error stay open. An original left open would pass through
    // exec, and a long-lived process holding the write end would keep the parent from seeing the
    // end of the output.
    close(pipeFds[0]);
    close(pipeFds[1]);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    setenv("TMUX_TMPDIR", tmuxDirectory.c_str(), 1);
    unsetenv("TMUX");
    // The pointers borrow from arguments, which lives until exec; execvp needs the null at the
    // end.
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and the stdio buffers copied
    // from the test process.
    _exit(127);
  }
  // With its own write end open the parent would never read an end of file.
  close(pipeFds[1]);
  CommandResult result;
  char buffer[4096];
  // Reads to the end before waiting for the child: a child blocked on a full pipe would never
  // exit.
  for (;;) {
    ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
    if (count > 0) {
      result.Output.append(buffer, static_cast<size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  // After a failed fork child is -1, and waitpid(-1) would collect some other child of the test.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.Status = WEXITSTATUS(status);
  return result;
}

// The process id separates test programs running side by side, the counter the sessions within
// one: process 4321 gets tithora-e2e-4321-0, then tithora-e2e-4321-1.
std::string UniqueServerName() {
  static std::atomic<int> counter{0};
  return "tithora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Sanitizer options of the program: those of the test's environment, with
// reports written to files in the session's directory instead of the pane
// (the test's clock adds what ASan needs under libfaketime).
std::string SanitizerOptions(const char* variable, const std::string& logPath) {
  const char* inherited = std::getenv(variable);
  std::string options = inherited != nullptr ? inherited : "";
  if (!options.empty()) options += ":";
  return options + "log_path=" + logPath;
}

}  // namespace

Session::Session(SessionOptions options) : options_(std::move(options)) {
  char pattern[] = "/tmp/tithora-e2e-XXXXXX";
  // mkdtemp writes the chosen name into pattern, so this must be an array. On failure directory_
  // stays empty, which tells the destructor that there is nothing to clean up.
  if (mkdtemp(pattern) == nullptr) {
    ADD_FAILURE() << "cannot make a directory for the test";
    return;
  }
  directory_ = pattern;
  fs::path dir(directory_);
  // The defaults are stored back into options_, so WorkDirectory() and Home() return the real
  // paths.
  if (options_.WorkDirectory.empty()) options_.WorkDirectory = (dir / "work").string();
  if (options_.Home.empty()) options_.Home = (dir / "home").string();
  fs::create_directories(options_.WorkDirectory);
  fs::create_directories(options_.Home);
  server_ = UniqueServerName();

  std::string sanitizerLog = (dir / "sanitizer").string();
  // The launcher takes the pid file, the ending file and the program, in that order. Each is
  // quoted because a shell reads this line, either from run.sh or typed by StartProgram.
  launchCommand_ = TestClockCommand(options_.Date) + ShellQuote(E2E_LAUNCH) + " " + ShellQuote((dir / "pid").string()) +
                   " " + ShellQuote((dir / "ending").string()) + " " + ShellQuote(options_.Program);
  std::ofstream script(dir / "run.sh");
  // The modes and the marker line must come before the program, as GivenBack compares against
  // them. With InteractiveShell, exec replaces the script, so stty-after is not written and the
  // pane lasts as long as that shell.
  script << "#!/bin/sh\n"
         << "# Runs the program once in the pane, the terminal modes recorded before\n"
         << "# and after it; the launcher records its pid and how it ended.\n"
         << "unset LINES COLUMNS TMUX TMUX_PANE ESCDELAY TITHORA_MOUSE\n"
         << "export HOME=" << ShellQuote(options_.Home) << " TERM=" << ShellQuote(options_.Term)
         << " LANG=" << ShellQuote(options_.Locale) << " LC_ALL=" << ShellQuote(options_.Locale) << " TZ=UTC\n"
         << "export ASAN_OPTIONS=" << ShellQuote(SanitizerOptions("ASAN_OPTIONS", sanitizerLog))
         << " UBSAN_OPTIONS=" << ShellQuote(SanitizerOptions("UBSAN_OPTIONS", sanitizerLog)) << "\n"
         << "cd " << ShellQuote(options_.WorkDirectory) << " || exit 127\n"
         << "stty -g > " << ShellQuote((dir / "stty-before").string()) << " 2>/dev/null\n"
         << "echo " << ShellQuote(kBeforeLine) << "\n"
         << (options_.FileSizeLimitBlocks > 0 ? "ulimit -f " + std::to_string(options_.FileSizeLimitBlocks) + "\n"
                                              : std::string())
         << (options_.InteractiveShell ? "PS1='$ ' exec sh -i\n" : launchCommand_ + "\n")
         << "stty -g > " << ShellQuote((dir / "stty-after").string()) << " 2>/dev/null\n"
         << "# The pane stays alive, so that the test sees the terminal as the\n"
         << "# program left it (tmux changes a dead pane).\n"
         << "exec sleep " << kLingerSeconds << "\n";
  // Flushes the script to disk before tmux starts a shell on it.
  script.close();

  std::string command = "sh " + ShellQuote((dir / "run.sh").string());
  // Set before the call, so that the destructor stops a server even if this command fails halfway.
  serverRunning_ = true;
  // The option goes first in the same call, so it already holds if the script ends at once. The
  // lone ";" is tmux's own separator; no shell sees it.
  Tmux({"set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-s", kSessionName, "-x",
        std::to_string(options_.Columns), "-y", std::to_string(options_.Rows), command});
}

Session::~Session() {
  if (serverRunning_) Tmux({"kill-server"}, false);
  fs::path dir(directory_);
  if (directory_.empty()) return;
  // The hang-up ends a program still running; wait for its status.
  long deadline = NowMs() + kEndWaitMs;
  // No pid file means the program did not start, and there is nothing to wait for. Signal 0 only
  // asks whether the process exists.
  int pid = fs::exists(dir / "pid") ? std::atoi(ReadFile(dir / "pid").c_str()) : 0;
  while (pid > 0 && !fs::exists(dir / "ending") && kill(pid, 0) == 0 && NowMs() < deadline) PauseMs(kPollMs);
  if (pid > 0 && !fs::exists(dir / "ending") && kill(pid, 0) == 0) {
    ADD_FAILURE() << "the program did not end when its terminal went away; killed";
    kill(pid, SIGKILL);
  }
  // Must precede the test for failure: a report found here adds the failure that keeps the
  // directory.
  CheckSanitizerReports();
  if (testing::Test::HasFailure()) {
    std::fprintf(stderr, "e2e: the files of the failed test are kept in %s\n", directory_.c_str());
  } else {
    // The overload with an error code does not throw, as a destructor must not.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

std::string Session::Tmux(const std::vector<std::string>& arguments, bool mustSucceed) {
  std::vector<std::string> argv = {"tmux", "-L", server_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  CommandResult result = RunCommand(argv, directory_);
  // The failure is recorded but the caller goes on with the output; Capture and State then find no
  // sizes and report 0 by 0.
  if (mustSucceed && result.Status != 0) {
    std::string shown;
    for (const std::string& a : argv) shown += a + " ";
    ADD_FAILURE() << "tmux failed (" << result.Status << "): " << shown << "\n" << result.Output;
  }
  return result.Output;
}

void Session::Keys(std::initializer_list<std::string_view> names) {
  // These three words are the fixed start of each command; a group of size 3 holds no keys yet.
  std::vector<std::string> group = {"send-keys", "-t", kSessionName};
  auto sendGroup = [&] {
    if (group.size() == 3) return;
    // An Escape sent at 1000 with the next group ready at 1040 leaves 1000 + 150 - 1040 = 110 ms
    // to wait.
    PauseMs(lastEscapeAtMs_ + kEscapePauseMs - NowMs());
    Tmux(group);
    group.resize(3);
  };
  for (std::string_view name : names) {
    group.emplace_back(name);
    // Escape closes its group: Down, Escape, Enter goes out as Down and Escape, a pause, then
    // Enter.
    if (name == "Escape") {
      sendGroup();
      lastEscapeAtMs_ = NowMs();
    }
  }
  sendGroup();
}

void Session::Type(std::string_view text) {
  PauseMs(lastEscapeAtMs_ + kEscapePauseMs - NowMs());
  // -l types the text literally, so "Enter" is five letters, and "--" lets it begin with a dash.
  Tmux({"send-keys", "-l", "-t", kSessionName, "--", std::string(text)});
}

void Session::SendBytes(std::string_view bytes) {
  PauseMs(lastEscapeAtMs_ + kEscapePauseMs - NowMs());
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName, "-H"};
  char hex[3];
  for (char c : bytes) {
    // Without the cast a signed char such as 0xE2 would widen to ffffffe2 and be cut to "ff".
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

void Session::StartProgram() {
  Type(launchCommand_);
  Keys({"Enter"});
}

Screen Session::Capture() {
  // One call fetches size and contents, so no resize by the test falls between them. The first
  // output line is the size.
  std::string output = Tmux({"display-message", "-p", "-t", kSessionName, "#{pane_width} #{pane_height}", ";",
                             "capture-pane", "-p", "-e", "-N", "-t", kSessionName});
  size_t lineEnd = output.find('\n');
  int columns = 0, rows = 0;
  std::istringstream size(output.substr(0, lineEnd));
  size >> columns >> rows;
  std::string_view captured(output);
  // Without a line end nothing is left to parse; npos + 1 would wrap to 0 and keep the whole text.
  captured.remove_prefix(lineEnd == std::string::npos ? captured.size() : lineEnd + 1);
  return ParseCapture(captured, columns, rows);
}

testing::AssertionResult Session::WaitUntil(const std::function<bool(const Screen&)>& condition,
                                            std::string_view what, int timeoutMs) {
  long deadline = NowMs() + timeoutMs;
  for (;;) {
    // The screen is checked before the deadline, so even a timeout of 0 gets one look.
    Screen screen = Capture();
    if (condition(screen)) return testing::AssertionSuccess();
    if (NowMs() >= deadline)
      return testing::AssertionFailure() << "waited " << timeoutMs << " ms for " << what << "; the screen:\n"
                                         << screen.Dump();
    PauseMs(kPollMs);
  }
}

testing::AssertionResult Session::WaitForText(std::string_view text, int timeoutMs) {
  return WaitUntil([text](const Screen& s) { return s.Contains(text); }, "\"" + Cp437ToUtf8(text) + "\"",
                   timeoutMs);
}

testing::AssertionResult Session::WaitForTextAt(int column, int row, std::string_view text, int timeoutMs) {
  return WaitUntil(
      [=](const Screen& s) { return s.Text(column, row, static_cast<int>(text.size())) == text; },
      "\"" + Cp437ToUtf8(text) + "\" at column " + std::to_string(column) + ", row " + std::to_string(row),
      timeoutMs);
}

std::optional<int> Session::WaitForExit(int timeoutMs) {
  fs::path file = fs::path(directory_) / "ending";
  long deadline = NowMs() + timeoutMs;
  while (!fs::exists(file)) {
    if (NowMs() >= deadline) return std::nullopt;
    PauseMs(kPollMs);
  }
  // The file holds a word and a number: "signal 9" gives -9, any other word the number as it
  // stands.
  std::istringstream ending(ReadFile(file));
  std::string how;
  int number = 0;
  ending >> how >> number;
  return how == "signal" ? -number : number;
}

int Session::ProgramPid(int timeoutMs) {
  fs::path file = fs::path(directory_) / "pid";
  long deadline = NowMs() + timeoutMs;
  while (!fs::exists(file)) {
    if (NowMs() >= deadline) return 0;
    PauseMs(kPollMs);
  }
  return std::atoi(ReadFile(file).c_str());
}

void Session::Signal(int signal) {
  int pid = ProgramPid();
  // A pid of 0 must not reach kill, which would signal the test's own process group.
  if (pid <= 0) {
    ADD_FAILURE() << "the program did not start";
    return;
  }
  kill(pid, signal);
}

void Session::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void Session::HangUp() {
  Tmux({"kill-server"});
  // Keeps the destructor from calling a server that is gone. WaitForExit still works afterwards,
  // as it reads only files.
  serverRunning_ = false;
}

PaneState Session::State() {
  std::istringstream flags(Tmux({"display-message", "-p", "-t", kSessionName,
                                 "#{pane_dead} #{alternate_on} #{cursor_flag} #{mouse_standard_flag} "
                                 "#{mouse_button_flag} #{mouse_any_flag} #{keypad_cursor_flag} #{keypad_flag} "
                                 "#{pane_width} #{pane_height}"}));
  int dead = 0, alternate = 0, cursor = 0, standard = 0, button = 0, any = 0, keypadCursor = 0, keypad = 0;
  PaneState state;
  // The order must match the format above: "0 0 1 0 0 0 0 0 80 25" is a live pane of 80 by 25 with
  // the cursor shown.
  flags >> dead >> alternate >> cursor >> standard >> button >> any >> keypadCursor >> keypad >> state.Columns >>
      state.Rows;
  state.Dead = dead != 0;
  state.AlternateScreen = alternate != 0;
  state.CursorVisible = cursor != 0;
  state.MouseReporting = standard != 0 || button != 0 || any != 0;
  state.KeypadApplication = keypadCursor != 0 || keypad != 0;
  return state;
}

testing::AssertionResult Session::GivenBack(bool screenToo) {
  fs::path dir(directory_);
  // The script records the modes after the program has ended, a moment
  // after the launcher has said how it ended.
  std::string after = ReadFile(dir / "stty-after");
  // The shell creates the file before stty fills it; the final newline shows that the line is
  // complete.
  for (long deadline = NowMs() + kEndWaitMs; (after.empty() || after.back() != '\n') && NowMs() < deadline;) {
    PauseMs(kPollMs);
    after = ReadFile(dir / "stty-after");
  }
  after = Trimmed(after);
  PaneState state = State();
  Screen screen = Capture();
  std::string before = Trimmed(ReadFile(dir / "stty-before"));
  std::string faults;
  if (state.AlternateScreen) faults += "still in the alternate screen; ";
  if (!state.CursorVisible) faults += "cursor hidden; ";
  if (state.MouseReporting) faults += "mouse reporting on; ";
  if (state.KeypadApplication) faults += "keypad in application mode; ";
  if (screenToo && screen.Text(1, 1, static_cast<int>(kBeforeLine.size())) != kBeforeLine)
    faults += "the screen from before the program is not back; ";
  // An empty record counts as a fault, since two failed stty calls would otherwise compare equal.
  if (before.empty() || before != after) faults += "terminal modes \"" + after + "\", were \"" + before + "\"; ";
  if (faults.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << faults << "the screen:\n" << screen.Dump();
}

testing::AssertionResult Session::TerminalGivenBack() { return GivenBack(true); }

testing::AssertionResult Session::TerminalModesGivenBack() { return GivenBack(false); }

void Session::CheckSanitizerReports() {
  if (sanitizerChecked_ || directory_.empty()) return;
  sanitizerChecked_ = true;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
    // A prefix test, because the sanitizer runtime adds the process id to log_path, as in
    // sanitizer.1234.
    if (entry.path().filename().string().rfind("sanitizer", 0) == 0)
      ADD_FAILURE() << "sanitizer report " << entry.path() << ":\n" << ReadFile(entry.path()).substr(0, 8000);
  }
}

}  // namespace e2e
