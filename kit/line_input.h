// Line input: a prompt and one entry field in a pushed window, removed
// again when the input ends.  Every prompt of the program is one of these.
//
// Geometry, for a prompt at column c, row r with a field of n places:
//   - no frame: a one-row strip on row r; the prompt at column c, the field
//     right after it; the strip ends with the field;
//   - a frame (Single or Double; Blank works too): a box over rows r-1 to
//     r+1 from column c; the prompt at column c+1 on row r, the field right
//     after it, the right border one column after the field:
//     "Enter Password: " at 26, 9 with 10 places spans 26..53, field 43..52;
//   - a framed prompt that begins with "^": the prompt, without the "^" and
//     with one blank before and after it, stands centred on the top frame
//     row, and the field starts at c+1 ("^New Data File Path" at 15, 7 with
//     50 places: box 15..66, rows 6..8, field 16..65); without a frame
//     the "^" is only dropped.
// Prompt, window and field take the prompt colours (SetPromptColors; black
// on cyan until set).  Empty places of the field show character 250.
//
// Keys: Enter (or the left mouse button) ends the input and stores it; Esc
// (or the right button) ends it and leaves the variable unchanged; either
// way the window goes and the ending key, host::KeyEnter or host::KeyEsc, is
// returned.  The field is edited as every field of the kit (field_editor.h):
// Left, Right, Home, End, Backspace, Del, Alt-D empties it, and the first
// character typed replaces the starting text.  A character the field does
// not take is refused with the short beep; other keys are ignored.
//
// Messages (whole numbers) stand centred on row 25 in the prompt colours
// until a key, then give back what they covered; the input goes on.
//
// The cursor is shown on the field while the input runs; afterwards it is
// put back where and as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/key_help.h"
#include "kit/window.h"

namespace kit {

struct PromptSpec {
  int Column = 1;
  int Row = 1;
  std::string_view Prompt;
  int Length = 1;                  // places of the field (Y/N answers: always 1)
  Frame FrameKind = Frame::None;   // None: the one-row strip
  // F1: what Enter and Esc do here, before the keys of editing the field;
  // without them the kit's words.  The page's title is the prompt.
  std::span<const KeyHelp> Help = {};
};

enum class LineKind {
  AnyText,   // any character from blank to '~' or of the PC set above 127, taken as typed
  Capitals,  // the same, letters turned to capitals (the starting text too)
  Hidden,    // a password: blank to '~' only, each shown as character 15; case kept
};

// Texts of the whole-number messages.
constexpr std::string_view kInvalidNumberMessage = "Invalid number - press any key to resume";
// The range message: "Error value must be in the range " min " to " max
// " - press any key to resume".
std::string NumberRangeMessage(long min, long max);

// Text input; the entry starts with value (cut to the field).
int ReadLine(const PromptSpec& spec, LineKind kind, std::string& value);

// A whole number from min to max: digits, a sign ('+' or '-') only in the
// first place; the entry starts with value when it fits the field.  Enter on
// text that is not a number (empty, a sign alone) shows
// kInvalidNumberMessage, on a number outside the range NumberRangeMessage;
// after the key the entry goes on.
int ReadWholeNumber(const PromptSpec& spec, long min, long max, long& value);

// A Y/N answer of one character that starts as answer: typing Y or N, in
// either case, stores that capital and ends the input at once; Enter stores
// the letter shown.  Other characters are refused with the short beep.  The
// result is host::KeyEnter whenever an answer was stored.
int ReadYesNo(const PromptSpec& spec, char& answer);

// The prompt colours: prompt text, window (frame and ground) and field.
void SetPromptColors(uint8_t prompt, uint8_t window, uint8_t field);
// Back to black on cyan for all three (StartKit does this).
void ResetPromptColors();

}  // namespace kit
