// The editing of one entry field, shared by line input and entry forms, so
// that a field behaves the same wherever the program asks for text.
//
// A field has a picture of one code per place; its length is the room of
// the field.  The codes say which characters a place takes:
//   '*'  any character from blank to '~', and the PC characters above 127
//        (a name may be Müller)
//   '!'  the same, letters a to z turned to capitals
//   '~'  any character from blank to '~' alone (a password)
//   '@'  letters, blank, comma, period, colon, semicolon
//   '#'  digits, minus, point, 'E', 'e'
//   '9'  digits
//   '+'  a digit or a sign ('+' or '-'): the first place of a whole number
//
// Invariants: Text.size() <= Picture.size(); 0 <= Cursor <= Text.size().
//
// Editing keys: character keys (host::IsCharacterKey) are inserted at the
// cursor as their PC codes (a full field, or a place that does not take the
// character, refuses it with the short beep; so does an insertion that
// would push an accepted character into a place that does not take it,
// such as a digit typed before a sign);
// Left, Right, Home, End move; Backspace and Del delete (always allowed);
// Alt-D empties the field.
//
// The first key: a field starts "fresh", with the cursor after its starting
// text.  While it is fresh, a character key replaces the whole text, so a
// starting value can be retyped without deleting it first ("51", then 3,
// gives "3").  Any editing key that is carried out (a move, a deletion,
// Alt-D, a character) ends the fresh state; from then on characters are
// inserted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

struct FieldEditor {
  std::string Picture;
  std::string Text;
  int Cursor = 0;
  bool Fresh = true;
};

enum class EditResult {
  Changed,     // the text changed
  Moved,       // only the cursor moved
  Refused,     // an editing key that could not be carried out (beeped)
  NotEditing,  // a key the editor does not handle: the caller's
};

// The stored form of character c in a place of picture code p (capitals for
// '!'), or 0 when the place does not take it.
char PictureCharacter(char p, char c);

// Starts editing: the text (cut to the room), cursor after it, fresh.
void StartEditing(FieldEditor& editor, std::string_view picture, std::string_view text);

// Carries out one key.
EditResult EditField(FieldEditor& editor, int key);

// How a field is drawn: its text in an attribute, the empty places filled
// with emptyChar; with a mask other than 0 every character of the text shows
// as the mask.
struct FieldLook {
  uint8_t Attribute = 0x07;
  char EmptyChar = '\xFA';
  char Mask = 0;
};

// Draws a field of a room (length) at a column and row.
void DrawFieldText(int column, int row, int length, std::string_view text, const FieldLook& look);

// Puts the screen cursor on the editing place of the field at column, row
// (on its last place when the text fills it).
void PlaceFieldCursor(const FieldEditor& editor, int column, int row);

}  // namespace kit
