// Line input.
#include "kit/line_input.h"

#include <charconv>

#include "host/keys.h"
#include "host/password.h"
#include "kit/beeps.h"
#include "kit/field_editor.h"
#include "kit/message.h"
#include "kit/text.h"

namespace kit {
namespace {

// Runs a prompt with one entry field in a pushed window and hands back the key that ended it. Each
// input names its help page, opens the window, loops over keys and closes the window again. Text
// and whole numbers share one editing loop, the number adding a check that Enter must pass; the
// Y/N answer has a smaller loop of its own. The caller's variable is written only after the loop
// ended with Enter. The prompt colours are shared state, read whenever a prompt opens or its field
// is drawn.
constexpr int kMessageRow = 25;

struct PromptColors {
  uint8_t Prompt, Window, Field;
};
constexpr PromptColors kBlackOnCyan{0x30, 0x30, 0x30};
PromptColors colors = kBlackOnCyan;

// Screen cells counted from 1; X2 and Y2 belong to the window.
struct PromptLayout {
  int X1, Y1, X2, Y2;
  int PromptColumn, PromptRow;
  std::string PromptText;   // as shown
  int FieldColumn, FieldRow;
};

PromptLayout LayOut(const PromptSpec& spec) {
  std::string prompt(spec.Prompt);
  bool framed = spec.FrameKind != Frame::None;
  bool onTopRow = !prompt.empty() && prompt[0] == '^';
  if (onTopRow) prompt.erase(0, 1);
  const int c = spec.Column, r = spec.Row, n = spec.Length;
  const int length = static_cast<int>(prompt.size());
  // "Enter Envelope Number: " has 23 characters: at column 26 with 4 places the field starts at 49
  // and the strip ends at 52.
  if (!framed) return {c, r, c + length + n - 1, r, c, r, prompt, c + length, r};
  if (onTopRow) {
    std::string shown = " " + prompt + " ";
    // The field alone sets the width of this box; the length of the prompt does not widen it.
    int x2 = c + 1 + n;
    return {c, r - 1, x2, r + 1, CentredColumnBetween(c, x2, static_cast<int>(shown.size())), r - 1, shown, c + 1, r};
  }
  // "Enter Sunday: " has 14 characters: at column 32 with 2 places the field is 47 to 48 and the
  // right border 49.
  return {c, r - 1, c + 1 + length + n, r + 1, c + 1, r, prompt, c + 1 + length, r};
}

// The prompt window, and the cursor as it stood before it.
struct OpenPrompt {
  PromptLayout Layout;
  CursorState Cursor;
};

OpenPrompt Open(const PromptSpec& spec) {
  // The cursor is saved before the window and ShowCursor change it, so Close can put it back.
  OpenPrompt open{LayOut(spec), SaveCursor()};
  const PromptLayout& l = open.Layout;
  PushWindow({l.X1, l.Y1, l.X2, l.Y2, spec.FrameKind, colors.Window, colors.Window});
  WriteText(l.PromptColumn, l.PromptRow, l.PromptText, colors.Prompt);
  ShowCursor();
  return open;
}

void Close(const OpenPrompt& open) {
  PopWindow();
  RestoreCursor(open.Cursor);
}

// Turns the mouse buttons into keys, so the loops need to test only for Enter and Esc.
int EndingKey(int key) {
  if (key == host::KeyLeftButton) return host::KeyEnter;
  if (key == host::KeyRightButton) return host::KeyEsc;
  return key;
}

// What Enter must pass before a text input ends: nothing, or a whole number
// within a range.
struct NumberRange {
  long Min, Max;
};

// Reads the whole-number text; false with the message to show when Enter
// must be refused.
bool CheckNumber(const std::string& text, const NumberRange& range, long& value, std::string& message) {
  // std::from_chars reads a minus but not a plus, so a leading '+' is stepped over.
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  long read = 0;
  auto result = std::from_chars(first, end, read);
  // first == end catches an empty text and a lone "+"; a lone "-" comes back as invalid_argument.
  if (first == end || result.ec == std::errc::invalid_argument || result.ptr != end) {
    message = kInvalidNumberMessage;
    return false;
  }
  // A number too big for long leaves read at 0, which may lie inside the range, so the error code
  // has to be tested as well.
  if (result.ec != std::errc{} || read < range.Min || read > range.Max) {
    message = NumberRangeMessage(range.Min, range.Max);
    return false;
  }
  value = read;
  return true;
}

// Edits text in an open prompt until Enter (passing the number check when a
// range is given) or Esc.
int Edit(const OpenPrompt& open, std::string_view picture, char mask, std::string& text,
         const NumberRange* range, long* number) {
  const PromptLayout& l = open.Layout;
  const FieldLook look{colors.Field, kMiddleDotChar, mask};
  FieldEditor editor;
  StartEditing(editor, picture, text);
  int key = 0;
  for (;;) {
    DrawFieldText(l.FieldColumn, l.FieldRow, static_cast<int>(picture.size()), editor.Text, look);
    PlaceFieldCursor(editor, l.FieldColumn, l.FieldRow);
    key = EndingKey(kit::ReadKey());
    if (key == host::KeyEsc) break;
    if (key == host::KeyEnter) {
      std::string message;
      // number is used only when there is a range, so the two pointers are given together or both
      // left null.
      if (range == nullptr || CheckNumber(editor.Text, *range, *number, message)) {
        text = editor.Text;
        break;
      }
      MessageUntilKey(kMessageRow, message, colors.Prompt);
      // The editor is left as it was: after "40000" is refused, one Backspace makes it 4000.
      continue;
    }
    EditField(editor, key);
  }
  // A hidden entry is a password: no copy of it stays behind in memory.
  if (mask != 0) host::WipePassword(editor.Text);
  return key;
}

constexpr KeyHelp kLineKeys[] = {{"Enter", "Take the entry"}, {"Esc", "Leave without taking it"}};
constexpr KeyHelp kYesNoKeys[] = {
    {"Y or N", "Answer"},
    {"Enter", "Take the answer shown"},
    {"Esc", "Leave without answering"},
};

// The prompt without its "^" and the ": " or "? " that leads to the field.
std::string_view PromptTitle(std::string_view prompt) {
  // "Delete This Account (Y/N)? " becomes "Delete This Account (Y/N)"; the result is a view into
  // the prompt's own characters.
  if (!prompt.empty() && prompt[0] == '^') prompt.remove_prefix(1);
  while (!prompt.empty() && (prompt.back() == ' ' || prompt.back() == ':' || prompt.back() == '?'))
    prompt.remove_suffix(1);
  return prompt;
}

HelpPage LinePage(const PromptSpec& spec, std::span<const KeyHelp> keys, std::span<const KeyHelp> editing) {
  // A prompt's own Help replaces the kit's words for Enter and Esc; the editing keys stay as
  // given.
  return {PromptTitle(spec.Prompt), spec.Help.empty() ? keys : spec.Help, {}, editing};
}

}  // namespace

std::string NumberRangeMessage(long min, long max) {
  return "Error value must be in the range " + std::to_string(min) + " to " + std::to_string(max) +
         " - press any key to resume";
}

int ReadLine(const PromptSpec& spec, LineKind kind, std::string& value) {
  const HelpPage page = LinePage(spec, kLineKeys, kFieldEditingKeys);
  // The scope keeps the address of page, so page is declared first and destroyed last.
  KeyHelpScope help(page);
  const char code = kind == LineKind::Capitals ? '!' : kind == LineKind::Hidden ? '~' : '*';
  const char mask = kind == LineKind::Hidden ? kMaskChar : 0;
  // The starting text is converted too, so that Enter without typing also stores capitals.
  std::string text = kind == LineKind::Capitals ? Capitals(value) : value;
  OpenPrompt open = Open(spec);
  int key = Edit(open, std::string(static_cast<size_t>(spec.Length), code), mask, text, nullptr, nullptr);
  Close(open);
  if (key == host::KeyEnter) value = text;
  // Edit wipes only the editor's text; this local copy is wiped here, after value has been set
  // from it.
  if (kind == LineKind::Hidden) host::WipePassword(text);
  return key;
}

int ReadWholeNumber(const PromptSpec& spec, long min, long max, long& value) {
  std::string start = std::to_string(value);
  // The sign counts as a place: -10 needs a field of 3.
  if (static_cast<int>(start.size()) > spec.Length) start.clear();
  std::string picture(static_cast<size_t>(spec.Length), '9');
  // Only the first place takes a sign; a field of 3 gets the picture "+99".
  if (!picture.empty()) picture[0] = '+';
  NumberRange range{min, max};
  const HelpPage page = LinePage(spec, kLineKeys, kFieldEditingKeys);
  KeyHelpScope help(page);
  long read = value;
  OpenPrompt open = Open(spec);
  int key = Edit(open, picture, 0, start, &range, &read);
  Close(open);
  if (key == host::KeyEnter) value = read;
  return key;
}

int ReadYesNo(const PromptSpec& spec, char& answer) {
  PromptSpec one = spec;
  one.Length = 1;
  const HelpPage page = LinePage(spec, kYesNoKeys, {});
  KeyHelpScope help(page);
  OpenPrompt open = Open(one);
  const PromptLayout& l = open.Layout;
  char shown = Capital(answer);
  int key = 0;
  for (;;) {
    // An answer of 0 is drawn as an empty field.
    DrawFieldText(l.FieldColumn, l.FieldRow, 1, std::string_view(&shown, shown != 0 ? 1 : 0),
                  {colors.Field, kMiddleDotChar, 0});
    GotoXY(l.FieldColumn, l.FieldRow);
    key = EndingKey(kit::ReadKey());
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') {
      shown = static_cast<char>(key == 'y' || key == 'Y' ? 'Y' : 'N');
      // A typed letter leaves the loop as Enter does, so one test below stores both.
      key = host::KeyEnter;
    }
    if (key == host::KeyEnter || key == host::KeyEsc) break;
    if (host::IsCharacterKey(key)) RefusalBeep();
  }
  Close(open);
  if (key == host::KeyEnter) answer = shown;
  return key;
}

void SetPromptColors(uint8_t prompt, uint8_t window, uint8_t field) { colors = {prompt, window, field}; }

void ResetPromptColors() { colors = kBlackOnCyan; }

}  // namespace kit
