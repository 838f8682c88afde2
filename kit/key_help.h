// F1 help: every screen has one table of its keys and what they do.  The
// table draws the screen's key-help bar where it has one, and F1 (Alt-1 in
// a terminal that keeps F1) shows it in a help window over the screen.
//
// The screen reading keys names its page (KeyHelpScope), nested screens
// over outer ones: a line input over a form shows the line input's keys.
// kit::ReadKey is host::ReadKey with F1 taken there, so every screen that
// reads its keys through it answers F1 without further code.
//
// The help window: centred on the screen, black on cyan with a double
// frame, the page's title in the top border; one row per key, the keys in
// a column of their own and what they do after them; a last row
// "Esc returns to the screen".  Esc, Enter, F1 or a mouse button close it
// and every cell of the screen and the cursor are as they were.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kit {

struct KeyHelp {
  std::string_view Keys;  // as the help window names them: "F10", "Up Down"
  std::string_view Does;  // what they do on this screen
  // On the screen's key-help bar: the column its text starts at, 0 when
  // the key is not on the bar, and the text there.
  int BarColumn = 0;
  std::string_view BarText = {};
};

// A screen's keys, then those the kit's part of it adds (moving between the
// fields of a form, choosing in a menu), then those of editing a field.
struct HelpPage {
  std::string_view Title;
  std::span<const KeyHelp> Keys;
  std::span<const KeyHelp> More = {};
  std::span<const KeyHelp> Editing = {};
};

// The keys of editing a field, in line input and forms alike.
inline constexpr KeyHelp kFieldEditingKeys[] = {
    {"Left Right Home End", "Move in the field (then typing edits the value)"},
    {"Backspace Del", "Delete a character"},
    {"Alt-D", "Empty the field"},
};

// The most rows a page can have in the window.
constexpr int kMaxHelpRows = 19;

constexpr std::string_view kHelpWindowLastRow = "Esc returns to the screen";

// The help key itself, on every page.
inline constexpr KeyHelp kHelpKey = {"F1 (Alt-1)", "This help"};

// Shows the page in the help window until it is closed.
void ShowKeyHelp(const HelpPage& page);

// The page of the screen reading keys, for as long as the scope lasts.
struct KeyHelpScope {
  explicit KeyHelpScope(const HelpPage& page);
  ~KeyHelpScope();
  KeyHelpScope(const KeyHelpScope&) = delete;
  KeyHelpScope& operator=(const KeyHelpScope&) = delete;
  const HelpPage* Outer;
};

// host::ReadKey, but F1 shows the current page (when there is one) and
// reads on.
int ReadKey();

// Writes the bar texts of the table on the row, in the attribute.
void DrawKeyHelpBar(std::span<const KeyHelp> keys, int row, uint8_t attribute);

}  // namespace kit
