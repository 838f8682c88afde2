// The headless backend: the same platform as the terminal, with the screen
// kept in memory only, keys taken from a script and a clock that tests set.
// Tests link it in place of the terminal backend and drive any screen of
// the program through it.
//
// How scripted keys arrive: the user types one key at a time while the
// program waits.  A scripted key becomes available when the program reads a
// key, asks whether one is waiting, or pauses; so keys typed ahead of a
// prompt that discards typed-ahead keys are not lost.  TypeAhead puts keys
// into the keyboard buffer at once, as if typed before the program looked.
//
// When the program waits for a key and the script is used up, the backend
// throws ScriptExhausted, so a test never hangs.  Halt throws ProgramEnded
// with the exit code instead of ending the process.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/screen.h"

namespace host::headless {

struct ProgramEnded {
  int ExitCode;
};

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is used up while the program waits for a key") {}
};

// Resets the simulated machine: blank screen, empty script and keyboard
// buffer, no bells, colour display, clock at 2026-12-22 10:00:00.
void Reset(bool colorDisplay = true);

void SetClock(const LocalTime& time);

// Milliseconds the program has paused since the last Reset.
long ElapsedMilliseconds();

// Appends keys to the script.
void Type(std::initializer_list<int> keys);
void Type(int key);
// Appends the characters of a text (PC codes), one key each, as a terminal
// types them: a character above 127 as its PcCharacterKey.
void TypeText(std::string_view text);
// Puts keys straight into the keyboard buffer.
void TypeAhead(std::initializer_list<int> keys);

// Appends to the script a mouse button going down.  A wait for a key or a
// button (KeyOrButtonPressed) ends there; its click, which would come when
// the button is released, is discarded with the keys at the end of the
// wait, so nothing else ever sees it.
void TypeButtonDown();

// Appends to the script a click of the left button at a column and row, as
// a terminal reports it: the left button key (KeyLeftButton), with the
// position that LastClickPosition then gives.
void TypeClick(int column, int row);

// Appends a snapshot to the script: when the program comes to it, as it
// would come to the next key, the display is copied (see Snapshot) and the
// script goes on with the key after it.  So a test sees what a window shows
// while the program waits, for instance during a timed message.
void TypeSnapshot();
int SnapshotCount();
// The display as the snapshot i (from 0) found it.
const host::ScreenImage& Snapshot(int i);
std::string SnapshotTextAt(int i, int column, int row, int length);
int SnapshotAttributeAt(int i, int column, int row);

// Number of scripted keys not yet taken by the program.
int PendingKeys();

// Number of bells rung since the last Reset.
int BellCount();

// Number of times the terminal was brought up to date since the last Reset,
// and the text it showed after the last time.
int FlushCount();
std::string ShownTextAt(int column, int row, int length);

// Text of one row (80 characters, PC codes as bytes) or part of it.
std::string RowText(int row);
std::string TextAt(int column, int row, int length);
// The attribute at a position.
int AttributeAt(int column, int row);

}  // namespace host::headless
