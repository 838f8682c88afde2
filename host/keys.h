// Key codes, as the PC keyboard gives them: a key that gives a character is
// that character (Enter 13, Esc 27, Backspace 8, Ctrl-A 1 ...); a key without
// one is its scan code plus 128.  A mouse arrives as key codes too.
//
// The backends turn what the terminal sends into these codes; Alt-1 ... Alt-9
// and Alt-0 give F1 ... F9 and F10, since many terminals keep the function
// keys for themselves.
#pragma once

namespace host {

enum KeyCode : int {
  KeyNone = 0,
  KeyBackspace = 8,
  KeyTab = 9,
  KeyEnter = 13,
  KeyEsc = 27,
  KeyMouseUp = 128,
  KeyMouseDown = 129,
  KeyMouseLeft = 130,
  KeyMouseRight = 131,
  KeyRightButton = 132,
  KeyLeftButton = 133,
  KeyShiftTab = 143,
  KeyAltQ = 144, KeyAltW, KeyAltE, KeyAltR, KeyAltT, KeyAltY, KeyAltU, KeyAltI, KeyAltO, KeyAltP,
  KeyAltA = 158, KeyAltS, KeyAltD, KeyAltF, KeyAltG, KeyAltH, KeyAltJ, KeyAltK, KeyAltL,
  KeyAltZ = 172, KeyAltX, KeyAltC, KeyAltV, KeyAltB, KeyAltN, KeyAltM,
  KeyBothButtons = 167,
  KeyF1 = 187, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10,
  KeyHome = 199,
  KeyUp = 200,
  KeyPgUp = 201,
  KeyLeft = 203,
  KeyRight = 205,
  KeyEnd = 207,
  KeyDown = 208,
  KeyPgDn = 209,
  KeyIns = 210,
  KeyDel = 211,
  KeyCtrlLeft = 243,
  KeyCtrlRight = 244,
  // A character typed that the PC character set lacks: no field takes it.
  KeyForeignCharacter = 256,
};

// A character of the PC set above 127 typed on a terminal (ü, é, £ ...).
// Its code is that of an extended key (ü is 129, as is the mouse moved
// down), so it arrives as a key of its own, KeyForeignCharacter + the code,
// and a field takes the code itself.
constexpr int PcCharacterKey(unsigned char code) { return KeyForeignCharacter + code; }

// True for a key that types a character: blank to '~', a PC character
// above 127, or one the PC set lacks.
constexpr bool IsCharacterKey(int key) {
  return (key >= 32 && key <= 126) || (key >= KeyForeignCharacter + 128 && key <= KeyForeignCharacter + 255) ||
         key == KeyForeignCharacter;
}

// The PC code of the character a key types (0 for a character the PC set
// lacks); only for a character key.
constexpr unsigned char TypedCharacter(int key) {
  return static_cast<unsigned char>(key >= KeyForeignCharacter ? key - KeyForeignCharacter : key);
}

// The key code of Alt with a letter (either case), or KeyNone.
int AltLetterKey(char letter);

// True when a key is waiting.  Never blocks.
bool KeyPressed();

// True when a key is waiting or a mouse button has gone down since keys
// were last discarded: what ends a wait for "a key or a mouse button".  A
// click arrives as a key only when its button comes up, so that pressing
// both buttons is one key; a wait must not wait for that.  Never blocks.
bool KeyOrButtonPressed();

// Waits for a key and returns its code.
int ReadKey();

// Where the mouse button that the last key of ReadKey stands for was
// clicked (1-based column and row), when the terminal reported it; 0 and 0
// for any other key, and for a button whose position is not known.  So a
// screen with positions to choose (a menu, a form) takes a click on one of
// them, and every other screen takes the button as the Parts say.
struct ClickPosition {
  int Column = 0;
  int Row = 0;
  bool Known() const { return Column > 0 && Row > 0; }
};
ClickPosition LastClickPosition();

// Discards every key typed ahead.
void DiscardKeys();

}  // namespace host
