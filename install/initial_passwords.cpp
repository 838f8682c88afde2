// Each entry takes the characters from blank to "~" up to the longest
// password; a further character, a Backspace with nothing to remove and
// every other key ring the bell.  Enter ends the entry.  An empty entry, or
// a repetition that differs, starts that password again; so does a
// supervisor password equal to the user password, since a user told the
// user password would then have the supervisor's level.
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

// otherLevel, when given, is the hash of the other level's password, which
// the new one may not be.
void AskPassword(std::string_view prompt, std::string_view repeatPrompt, host::PasswordRoom& room,
                 const host::PasswordRoom* otherLevel = nullptr) {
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
    bool same = !entry.empty() && entry == repeated;
    bool otherLevels = same && otherLevel != nullptr && host::PasswordMatches(*otherLevel, entry);
    if (same && !otherLevels) break;
    host::WipePassword(entry);
    host::WipePassword(repeated);
    host::console::WriteLine(otherLevels ? "the user and supervisor passwords must differ"
                                         : "The two entries differ or are empty - please try again.");
  }
  bool hashed = host::HashPassword(entry, room);
  host::WipePassword(entry);
  host::WipePassword(repeated);
  if (!hashed) FailInstallation("cannot make the password's hash: too little memory");
}

}  // namespace

void AskInitialPasswords(shell::ConfigRecord& record) {
  host::console::WriteLine("Choose the two passwords of this installation (1 to 10 characters each).");
  AskPassword("User password: ", "Repeat the user password: ", record.UserPassword);
  AskPassword("Supervisor password: ", "Repeat the supervisor password: ", record.SupervisorPassword,
              &record.UserPassword);
  host::console::WriteLine();
}

}  // namespace install
