// The console backend of the host layer: a plain scrolling text dialogue on
// the standard input and output, for a program without the full-screen
// display (the installer).  It provides what the common host part and the
// store layer need (host/platform.h, keys.h, clock.h, sound.h, Flush) and
// the console operations below; the 80x25 display memory exists but is
// never shown.
//
// Output goes straight to the standard output, unbuffered.  Colours and the
// clearing of the screen are ANSI sequences, written only when the output
// is a terminal.  A write that fails ends the program with a run-time
// error.
//
// Input: from a terminal, single keys arrive raw and without echo (the
// terminal is in a mode without line editing and echo from StartPlatform
// until the end of the program, also an end by a signal), their escape
// sequences decoded as host/terminal_keys.h says; Ctrl-C still interrupts.
// From anything else (a pipe, a file), each byte is a key: LF is Enter and
// DEL is Backspace, as a terminal sends them; nothing is decoded, so the
// dialogue can be scripted.
//
// SIGTERM, SIGHUP and SIGINT end the program through host::Halt with exit
// code 128 + the signal, once the program next reads, writes or pauses.
#pragma once

#include <string>
#include <string_view>

namespace host::console {

// What ReadKey returns when the input has ended.
constexpr int kEndOfInput = -1;

bool InputIsTerminal();

// Writes the text as it stands.
void Write(std::string_view text);
// Writes the text and ends the line.
void WriteLine(std::string_view text = {});
// Ends the line under way when the last text written did not end one.
void EndOpenLine();

// Foreground and background, PC colour numbers 0-15 and 0-7.
void SetColors(int foreground, int background);
// Clears the screen and puts the cursor at its top left.
void ClearScreen();

// The next key (a key code of host/keys.h), or kEndOfInput.
int ReadKey();

// Discards what a terminal has typed ahead; does nothing on other input.
void DiscardTypedAhead();

// Ends the program with a run-time error: a line naming the failure and the
// error number on the standard error, and the number as the exit code.
[[noreturn]] void RunTimeError(int errorNumber, std::string_view failure);

}  // namespace host::console
