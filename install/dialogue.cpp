// The installer's console dialogue.
#include "install/dialogue.h"

#include "host/console.h"
#include "host/exit.h"
#include "host/exit_codes.h"

namespace install {
namespace {

int UpperCase(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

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

std::string ReadAnswerLine() {
  std::string line;
  if (!host::console::ReadLine(line)) AbortAtUsersRequest();
  return line;
}

void RingBell() { host::console::Write("\a"); }

void AbortAtUsersRequest() {
  host::console::EndOpenLine();
  host::console::WriteLine();
  host::console::WriteLine("Installation aborted at user's request.....");
  host::console::WriteLine();
  EndInstaller();
}

void FailInstallation() {
  host::console::WriteLine();
  host::console::WriteLine("Installation failed.....");
  RingBell();
  EndInstaller();
}

void EndInstaller() { host::Halt(host::kExitNormal); }

}  // namespace install
