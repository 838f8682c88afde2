// The installer's side of the console dialogue: the keys that answer its
// questions, the wait for a key, and the ways the installer ends.
//
// Every question ends the installer as at the user's request when the
// input ends before it is answered.
#pragma once

#include <string>
#include <string_view>

namespace install {

// Reads keys until one of the accepted characters comes (letters are
// taken in either case when upperCase is set, and answered in capitals),
// shows it and ends the line.  Every other key rings the bell.
char AnswerKey(std::string_view accepted, bool upperCase);

char AnswerYesNo();

// Waits until a key is pressed, then empties the keyboard buffer.
void WaitForKey();

// The line typed, as typed.
std::string ReadAnswerLine();

// Rings the bell: character 7 on the console.
void RingBell();

// "Installation aborted at user's request.....", exit code 0.
[[noreturn]] void AbortAtUsersRequest();

// "Installation failed.....", the bell, exit code 0.
[[noreturn]] void FailInstallation();

// Ends the installer with exit code 0.
[[noreturn]] void EndInstaller();

}  // namespace install
