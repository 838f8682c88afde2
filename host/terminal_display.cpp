// The terminal backend's display: the cells of display memory drawn with
// ncursesw.
#define NCURSES_WIDECHAR 1

#include "host/terminal_display.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <strings.h>

#include "host/exit_codes.h"
#include "host/screen.h"
#include "host/terminal_charset.h"
#include "host/terminal_glyphs.h"
#include "host/terminal_keys.h"

namespace host::terminal {
namespace {

// The size message names the size the terminal has and what it needs, in
// the longest form that fits.
constexpr std::string_view kSizeMessageForms[] = {
    "Tithora needs at least 80x25; this terminal is %dx%d. Enlarge it, or q quits.",
    "Needs 80x25, this is %dx%d; q quits",
    "Needs 80x25",
};

// xterm's mouse reporting: button presses and releases (1000) in the SGR
// encoding (1006), which has no limit on the column.
constexpr const char* kMouseOn = "\x1B[?1000h\x1B[?1006h";
constexpr const char* kMouseOff = "\x1B[?1006l\x1B[?1000l";

// xterm's window operation "resize the text area to rows;columns", which
// xterm, the VTE terminals and others honour and the rest ignore.
void RequestWindowSize(int textRows, int textColumns);

SCREEN* screen = nullptr;
bool utf8 = false;
TerminalCharacters localeCharacters;  // where the locale is not UTF-8
bool mouseReporting = false;
bool alternateScreen = false;  // the terminal has one (smcup)
// The size the terminal had before it was asked to grow, and the size it
// was asked for; 0 when it was not asked.
int sizeBeforeRows = 0;
int sizeBeforeColumns = 0;
int sizeAskedRows = 0;
int sizeAskedColumns = 0;
ColorMode colorMode = ColorMode::Monochrome;
ScreenImage shown;
bool shownValid = false;
int cursorShown = -1;  // as last set on the terminal: 0 hidden, 1 shown, -1 unknown

chtype AsciiOrAcsGlyph(uint8_t code) {
  FallbackGlyph glyph = FallbackOf(code);
  if (glyph.AcsLetter != 0) return NCURSES_ACS(glyph.AcsLetter);
  return static_cast<unsigned char>(glyph.Ascii);
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// TITHORA_MOUSE=off leaves mouse reporting off, for terminals that hold a
// lone Esc while the mouse reports (GNU screen) and for users who select
// text with the mouse.
bool MouseWanted() {
  const char* setting = std::getenv("TITHORA_MOUSE");
  return setting == nullptr || strcasecmp(setting, "off") != 0;
}

bool HasCapability(const char* name) {
  char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && value[0] != 0;
}

ColorMode ChooseColorMode() {
  if (!has_colors() || start_color() == ERR) return ColorMode::Monochrome;
  if (COLORS >= 16 && COLOR_PAIRS >= PairsNeeded(ColorMode::Sixteen)) return ColorMode::Sixteen;
  if (COLORS >= 8 && COLOR_PAIRS >= PairsNeeded(ColorMode::Eight)) return ColorMode::Eight;
  return ColorMode::Monochrome;
}

// Pair 0 is black on black like every other pair of its colours: ncurses
// otherwise takes it for the terminal's own colours.
void DefineColorPairs() {
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  int pairs = PairsNeeded(colorMode);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      CellLook look = LookOf(Attribute(foreground, background), colorMode);
      if (look.Pair > 0 && look.Pair < pairs)
        init_pair(static_cast<short>(look.Pair), static_cast<short>(look.Foreground),
                  static_cast<short>(look.Background));
    }
  }
}

attr_t AttributesOf(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.Bold) attributes |= A_BOLD;
  if (look.Blink) attributes |= A_BLINK;
  if (look.Reverse) attributes |= A_REVERSE;
  return attributes;
}

void DrawCell(int index, const Cell& cell) {
  CellLook look = LookOf(cell.Attribute, colorMode);
  attr_t attributes = AttributesOf(look);
  int row = index / ScreenColumns;
  int column = index % ScreenColumns;
  if (utf8 || localeCharacters.Shows[cell.Character]) {
    // ncursesw writes the character in the locale's own encoding.
    wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Character)), 0};
    cchar_t glyph;
    setcchar(&glyph, text, attributes, static_cast<short>(look.Pair), nullptr);
    mvadd_wch(row, column, &glyph);
  } else {
    mvaddch(row, column, AsciiOrAcsGlyph(cell.Character) | attributes | COLOR_PAIR(look.Pair));
  }
}

void SetTerminalCursor(bool visible) {
  int wanted = visible ? 1 : 0;
  if (cursorShown == wanted) return;
  curs_set(wanted);
  cursorShown = wanted;
}

// Writes a control sequence that ncurses does not know of, at once.
void WriteControl(const char* sequence) {
  std::fputs(sequence, stdout);
  std::fflush(stdout);
}

void RequestWindowSize(int textRows, int textColumns) {
  std::string request = "\x1B[8;" + std::to_string(textRows) + ";" + std::to_string(textColumns) + "t";
  WriteControl(request.c_str());
}

// Before anything is sent: a terminal that terminfo does not know, or one
// that cannot place the cursor (dumb, a printing terminal), cannot show a
// full screen.  The reason, or empty when the terminal will do.
std::string WhyTerminalUnusable(const char* term) {
  if (term == nullptr || term[0] == 0) return "TERM is not set";
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return "TERM=" + std::string(term) + " is unknown here";
  bool placesCursor = HasCapability("cup") && HasCapability("clear");
  del_curterm(cur_term);
  if (!placesCursor) return "TERM=" + std::string(term) + " cannot place the cursor";
  return "";
}

[[noreturn]] void RefuseTerminal(const std::string& why) {
  std::fprintf(stderr, "TITHORA.EXE needs a full-screen terminal: %s\n", why.c_str());
  std::exit(kExitTerminalUnusable);
}

// The window is still the size the program asked for: neither left as it
// was by a terminal that ignores the request nor resized by the user since.
bool WindowStillAsAsked() {
  if (sizeAskedRows == 0) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  return size.ws_row == sizeAskedRows && size.ws_col == sizeAskedColumns;
}

// Gives the terminal back: the mouse off, the old window size (only while
// the window is the size asked for: a window the user has resized since
// is theirs), the normal screen, modes and cursor.  Without an alternate
// screen the program's last screen would stay under the shell prompt, so
// it is cleared first.
void GiveTerminalBack() {
  if (mouseReporting) WriteControl(kMouseOff);
  if (WindowStillAsAsked()) RequestWindowSize(sizeBeforeRows, sizeBeforeColumns);
  endwin();
  if (!alternateScreen) {
    putp(tigetstr("clear"));
    std::fflush(stdout);
  }
}

// Takes the terminal (again): the mouse on and, when the terminal is too
// small, the request to grow to 80x25 (never to shrink).
void TakeTerminal() {
  if (mouseReporting) WriteControl(kMouseOn);
  sizeBeforeRows = 0;
  sizeBeforeColumns = 0;
  sizeAskedRows = 0;
  sizeAskedColumns = 0;
  if (!LargeEnough()) {
    sizeBeforeRows = LINES;
    sizeBeforeColumns = COLS;
    sizeAskedRows = std::max(LINES, ScreenRows);
    sizeAskedColumns = std::max(COLS, ScreenColumns);
    RequestWindowSize(sizeAskedRows, sizeAskedColumns);
  }
}

}  // namespace

void StartDisplay() {
  if (screen != nullptr) return;
  std::setlocale(LC_ALL, "");
  utf8 = LocaleIsUtf8();
  if (!utf8) {
    const char* codeset = nl_langinfo(CODESET);
    localeCharacters = CharactersOf(codeset != nullptr ? codeset : "");
    // A locale of ASCII alone (C, POSIX) says nothing of what the terminal
    // sends: its bytes above 127 are still taken for UTF-8, as most
    // terminals send them.
    const auto& shows = localeCharacters.Shows;
    if (std::any_of(shows.begin(), shows.end(), [](bool shown) { return shown; }))
      UseTerminalCharacters(&localeCharacters);
  }
  const char* term = std::getenv("TERM");
  std::string why = WhyTerminalUnusable(term);
  if (!why.empty()) RefuseTerminal(why);
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) RefuseTerminal("TERM=" + std::string(term) + " cannot be set up");
  set_term(screen);
  // The size the terminal has, over LINES and COLUMNS a shell may have left.
  TakeInNewSize();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Input is read by the backend itself; ncurses must not cut a drawing
  // short because keys are waiting.
  typeahead(-1);
  colorMode = ChooseColorMode();
  if (colorMode != ColorMode::Monochrome) DefineColorPairs();
  // The background stays pair 0 (black on black): ncurses gives a character
  // of pair 0 the background's pair, so any other would recolour it.
  mouseReporting = HasCapability("kmous") && MouseWanted();
  alternateScreen = HasCapability("smcup");
  shownValid = false;
  cursorShown = -1;
  erase();
  refresh();
  TakeTerminal();
}

void StopDisplay() {
  if (screen == nullptr) return;
  GiveTerminalBack();
  mouseReporting = false;
  delscreen(screen);
  screen = nullptr;
}

void SuspendDisplay() {
  if (screen == nullptr) return;
  GiveTerminalBack();
}

void ResumeDisplay() {
  if (screen == nullptr) return;
  refresh();  // after endwin: the program's modes and screen again
  cursorShown = -1;
  TakeInNewSize();
  TakeTerminal();
}

bool DisplayStarted() { return screen != nullptr; }

ColorMode DisplayColorMode() { return colorMode; }

void TakeInNewSize() {
  if (screen == nullptr) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  shownValid = false;
  erase();
  clearok(curscr, TRUE);
}

bool LargeEnough() { return COLS >= ScreenColumns && LINES >= ScreenRows; }

void ShowSizeMessage() {
  if (screen == nullptr) return;
  std::string text;
  for (std::string_view form : kSizeMessageForms) {
    char line[128];
    std::snprintf(line, sizeof line, std::string(form).c_str(), COLS, LINES);
    text = line;
    if (static_cast<int>(text.size()) <= COLS) break;
  }
  erase();
  attrset(COLOR_PAIR(LookOf(0x07, colorMode).Pair));
  mvaddnstr(0, 0, text.data(), std::min(COLS, static_cast<int>(text.size())));
  attrset(A_NORMAL);
  SetTerminalCursor(false);
  refresh();
  shownValid = false;
}

void DrawDisplay() {
  if (screen == nullptr) return;
  const ScreenImage& display = Display();
  for (size_t i = 0; i < display.size(); ++i) {
    if (shownValid && display[i] == shown[i]) continue;
    DrawCell(static_cast<int>(i), display[i]);
    shown[i] = display[i];
  }
  shownValid = true;
  bool cursorOnScreen = CursorColumn() >= 1 && CursorColumn() <= ScreenColumns && CursorRow() >= 1 &&
                        CursorRow() <= ScreenRows;
  bool visible = CursorVisible() && cursorOnScreen;
  SetTerminalCursor(visible);
  if (visible) move(CursorRow() - 1, CursorColumn() - 1);
  refresh();
}

void RingBell() {
  if (screen != nullptr) beep();
}

}  // namespace host::terminal
