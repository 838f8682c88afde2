// The installer's console dialogue.
#include "install/dialogue.h"

#include "host/console.h"
#include "host/dos_path.h"
#include "host/exit.h"
#include "host/exit_codes.h"
#include "host/keys.h"
#include "host/shown_text.h"
#include "install/staging.h"

namespace install {
namespace {

int UpperCase(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// The end of the input is dealt with here, so a caller gets a real key and need not test for
// kEndOfInput.
int ReadKeyOrAbort() {
  int key = host::console::ReadKey();
  if (key == host::console::kEndOfInput) AbortAtUsersRequest();
  return key;
}

}  // namespace

char AnswerKey(std::string_view accepted, bool upperCase) {
  for (;;) {
    int key = ReadKeyOrAbort();
    if (upperCase) key = UpperCase(key);
    // The range is tested before the cast, because narrowing a larger key code could turn it into
    // an accepted letter: 345 is 256 + 89 and would become 'Y'.
    if (key > 0 && key < 128 && accepted.find(static_cast<char>(key)) != std::string_view::npos) {
      char answer = static_cast<char>(key);
      host::console::WriteLine(std::string_view(&answer, 1));
      return answer;
    }
    RingBell();
  }
}

char AnswerYesNo() { return AnswerKey("YN", true); }

void WaitForKey() {
  ReadKeyOrAbort();
  host::console::DiscardTypedAhead();
}

// The text is not cleared first: what the caller left in it counts towards maxLength and can be
// taken back with Backspace.
bool ReadEntry(std::string& text, size_t maxLength, char mask) {
  for (;;) {
    int key = host::console::ReadKey();
    if (key == host::console::kEndOfInput) return false;
    if (key == host::KeyEnter) {
      host::console::WriteLine();
      return true;
    }
    // With nothing to take back, Backspace fails this test and goes on to the bell.
    if (key == host::KeyBackspace && !text.empty()) {
      text.pop_back();
      // One step back, a blank over the character, and one step back again. This fits because each
      // accepted character was echoed as a single one.
      host::console::Write("\b \b");
    } else if (key >= 32 && key <= 126 && text.size() < maxLength) {
      text.push_back(static_cast<char>(key));
      const char shown = mask != 0 ? mask : static_cast<char>(key);
      host::console::Write(std::string_view(&shown, 1));
    } else {
      RingBell();
    }
  }
}

std::string ReadAnswerLine() {
  constexpr size_t kMaxLineLength = 255;
  std::string line;
  // Enter alone is a valid answer and gives an empty line; only the end of the input aborts.
  if (!ReadEntry(line, kMaxLineLength, 0)) AbortAtUsersRequest();
  return line;
}

void RingBell() { host::console::Write("\a"); }

void AbortAtUsersRequest() {
  host::console::EndOpenLine();
  host::console::WriteLine();
  host::console::WriteLine("Installation aborted at user's request.....");
  host::console::WriteLine();
  host::Halt(host::kExitInstallationAborted);
}

void FailInstallation(std::string_view reason, int exitCode) {
  host::console::EndOpenLine();
  host::console::WriteLine(host::ShownText(reason));
  host::console::WriteLine("Installation failed.....");
  RingBell();
  host::Halt(exitCode);
}

std::string FileFailure(std::string_view what, std::string_view dosName, int errnoValue) {
  return std::string(what) + " " + host::DosNameWithHostPath(ShownName(dosName)) + ": " + host::FileFailureText(errnoValue);
}

void EndInstaller() { host::Halt(host::kExitNormal); }

}  // namespace install
