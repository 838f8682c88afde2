// The installer's side of the console dialogue: the keys that answer its
// questions, the wait for a key, and the ways the installer ends.
//
// Every question ends the installer as at the user's request when the
// input ends before it is answered.
#pragma once

#include <string>
#include <string_view>

#include "host/exit_codes.h"

namespace install {

// Reads keys until one of the accepted characters comes (letters are
// taken in either case when upperCase is set, and answered in capitals),
// shows it and ends the line.  Every other key rings the bell.
char AnswerKey(std::string_view accepted, bool upperCase);

char AnswerYesNo();

// Waits until a key is pressed, then empties the keyboard buffer.
void WaitForKey();

// Reads an entry key by key until Enter: the characters from blank to '~'
// are taken, up to maxLength, and echoed (each as mask when it is not 0);
// Backspace takes back the last.  Every other key (a control character, a
// key that sends an escape sequence, a character beyond ASCII) and a
// character beyond the room ring the bell, so that nothing of them reaches
// the text or the console.  False when the input ends first.
bool ReadEntry(std::string& text, size_t maxLength, char mask);

// The line typed (ReadEntry, at most 255 characters).
std::string ReadAnswerLine();

// Rings the bell: character 7 on the console.
void RingBell();

// "Installation aborted at user's request.....", exit code
// kExitInstallationAborted.
[[noreturn]] void AbortAtUsersRequest();

// The reason on a line of its own (its control characters shown, since it
// may hold paths: ShownText), then "Installation failed.....", the
// bell, and the exit code (kExitInstallationFailed unless another is
// given).
[[noreturn]] void FailInstallation(std::string_view reason, int exitCode = host::kExitInstallationFailed);

// The reason of a failed operation on a file: what was tried, the DOS name
// (of a file in the temporary folder, its name in the target) with its
// host path, and the system's words for errnoValue.
std::string FileFailure(std::string_view what, std::string_view dosName, int errnoValue);

// Ends the installer with exit code 0: installed, or found installed.
[[noreturn]] void EndInstaller();

}  // namespace install
