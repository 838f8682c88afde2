// The editing of one entry field.
#include "kit/field_editor.h"

#include <algorithm>

#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/text.h"

namespace kit {
namespace {

// Edits a field held as picture, text and cursor, one key at a time. StartEditing fills the state;
// EditField hands each key to Carry, which moves, deletes or passes a character to Insert, then
// beeps or ends the fresh state according to the result. PictureCharacter decides what each place
// accepts and stores. Drawing is separate and changes no editor state.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Blank to '~', and the PC characters above 127 that a terminal types.
bool IsAnyCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code >= ' ' && code <= '~') || code >= 128;
}

// Tries the insertion on a copy, so a refusal halfway leaves Text and Cursor untouched. With
// picture "+99", text "-5" and the cursor at 0, typing 3 gives "3-5"; the minus fitted '+' but not
// '9', so the key is refused.
EditResult Insert(FieldEditor& editor, char typed) {
  const int room = static_cast<int>(editor.Picture.size());
  if (static_cast<int>(editor.Text.size()) >= room) return EditResult::Refused;
  std::string candidate = editor.Text;
  candidate.insert(static_cast<size_t>(editor.Cursor), 1, typed);
  for (int place = editor.Cursor; place < static_cast<int>(candidate.size()); ++place) {
    char c = candidate[place];
    char stored = PictureCharacter(editor.Picture[place], c);
    bool shifted = place > editor.Cursor;
    // A character that was already out of its picture (a starting text the
    // picture does not fit) may move on; an accepted one must stay accepted.
    if (stored == 0 && (!shifted || PictureCharacter(editor.Picture[place - 1], c) != 0))
      return EditResult::Refused;
    // A shifted character takes the form of its new place too, such as a capital when it moves
    // into a '!' place.
    if (stored != 0) candidate[place] = stored;
  }
  editor.Text = candidate;
  ++editor.Cursor;
  return EditResult::Changed;
}

EditResult Carry(FieldEditor& editor, int key) {
  const int length = static_cast<int>(editor.Text.size());
  switch (key) {
    case host::KeyLeft:
      // At the left edge this still counts as Moved, so it ends the fresh state without changing
      // the cursor.
      editor.Cursor = std::max(0, editor.Cursor - 1);
      return EditResult::Moved;
    case host::KeyRight:
      editor.Cursor = std::min(length, editor.Cursor + 1);
      return EditResult::Moved;
    case host::KeyHome:
      editor.Cursor = 0;
      return EditResult::Moved;
    case host::KeyEnd:
      editor.Cursor = length;
      return EditResult::Moved;
    case host::KeyBackspace:
      if (editor.Cursor == 0) return EditResult::Refused;
      // The cursor steps back first, so the index is that of the character before it: in "abc"
      // with Cursor 2, 'b' goes and Cursor becomes 1.
      editor.Text.erase(static_cast<size_t>(--editor.Cursor), 1);
      return EditResult::Changed;
    case host::KeyDel:
      if (editor.Cursor >= length) return EditResult::Refused;
      editor.Text.erase(static_cast<size_t>(editor.Cursor), 1);
      return EditResult::Changed;
    case host::KeyAltD:
      editor.Text.clear();
      editor.Cursor = 0;
      return EditResult::Changed;
    default:
      break;
  }
  if (!host::IsCharacterKey(key)) return EditResult::NotEditing;
  // A character the PC set lacks is 0, which no place takes.
  char typed = static_cast<char>(host::TypedCharacter(key));
  if (editor.Fresh) {
    if (editor.Picture.empty()) return EditResult::Refused;
    char stored = PictureCharacter(editor.Picture[0], typed);
    // The starting text is still whole here, and a refusal keeps the field fresh, so the next
    // accepted character replaces it.
    if (stored == 0) return EditResult::Refused;
    editor.Text.assign(1, stored);
    editor.Cursor = 1;
    return EditResult::Changed;
  }
  return Insert(editor, typed);
}

}  // namespace

char PictureCharacter(char p, char c) {
  switch (p) {
    case '*':
      return IsAnyCharacter(c) ? c : 0;
    case '!':
      return IsAnyCharacter(c) ? Capital(c) : 0;
    case '~':
      return c >= ' ' && c <= '~' ? c : 0;
    case '@':
      return IsLetter(c) || c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' ? c : 0;
    case '#':
      return IsDigit(c) || c == '-' || c == '.' || c == 'E' || c == 'e' ? c : 0;
    case '9':
      return IsDigit(c) ? c : 0;
    case '+':
      return IsDigit(c) || c == '+' || c == '-' ? c : 0;
    // An unknown picture code takes no character.
    default:
      return 0;
  }
}

void StartEditing(FieldEditor& editor, std::string_view picture, std::string_view text) {
  editor.Picture = std::string(picture);
  editor.Text = std::string(text.substr(0, picture.size()));
  editor.Cursor = static_cast<int>(editor.Text.size());
  editor.Fresh = true;
}

EditResult EditField(FieldEditor& editor, int key) {
  EditResult result = Carry(editor, key);
  if (result == EditResult::Refused) RefusalBeep();
  if (result == EditResult::Changed || result == EditResult::Moved) editor.Fresh = false;
  return result;
}

void DrawFieldText(int column, int row, int length, std::string_view text, const FieldLook& look) {
  // A negative length would become a huge size_t, so it counts as 0.
  std::string shown(static_cast<size_t>(std::max(0, length)), look.EmptyChar);
  for (size_t i = 0; i < text.size() && i < shown.size(); ++i) shown[i] = look.Mask != 0 ? look.Mask : text[i];
  WriteText(column, row, shown, look.Attribute);
}

void PlaceFieldCursor(const FieldEditor& editor, int column, int row) {
  // A full field of 3 places has Cursor 3, which is held to offset 2; an empty picture gives
  // offset 0.
  int last = std::max(0, static_cast<int>(editor.Picture.size()) - 1);
  GotoXY(column + std::min(editor.Cursor, last), row);
}

}  // namespace kit
