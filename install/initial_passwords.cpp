// Each entry takes the characters from blank to "~" up to the longest
// password; a further character, a Backspace with nothing to remove and
// every other key ring the bell.  Enter ends the entry.  An empty entry, or
// a repetition that differs, starts that password again.
#include "install/initial_passwords.h"

#include <string>
#include <string_view>

#include "host/console.h"
#include "host/password.h"
#include "install/dialogue.h"

namespace install {
namespace {

// Reads one hidden entry after its prompt; false when the input ends.
bool ReadHiddenEntry(std::string_view prompt, std::string& text) {
  host::console::Write(prompt);
  return ReadEntry(text, host::kMaxPasswordLength, '*');
}

void AskPassword(std::string_view prompt, std::string_view repeatPrompt, host::PasswordRoom& room) {
  std::string entry;
  std::string repeated;
  // Room for the longest entry from the start, so that no copy of the text
  // is left behind by a growing string.
  entry.reserve(host::kMaxPasswordLength);
  repeated.reserve(host::kMaxPasswordLength);
  for (;;) {
    bool answered = ReadHiddenEntry(prompt, entry) && (entry.empty() || ReadHiddenEntry(repeatPrompt, repeated));
    if (!answered) {
      host::WipePassword(entry);
      host::WipePassword(repeated);
      AbortAtUsersRequest();
    }
    if (!entry.empty() && entry == repeated) break;
    host::WipePassword(entry);
    host::WipePassword(repeated);
    host::console::WriteLine("The two entries differ or are empty - please try again.");
  }
  bool hashed = host::HashPassword(entry, room);
  host::WipePassword(entry);
  host::WipePassword(repeated);
  if (!hashed) FailInstallation();
}

}  // namespace

void AskInitialPasswords(shell::ConfigRecord& record) {
  host::console::WriteLine("Choose the two passwords of this installation (1 to 10 characters each).");
  AskPassword("User password: ", "Repeat the user password: ", record.UserPassword);
  AskPassword("Supervisor password: ", "Repeat the supervisor password: ", record.SupervisorPassword);
  host::console::WriteLine();
}

}  // namespace install
