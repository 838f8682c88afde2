// The help window and the page of the screen reading keys.
#include "kit/key_help.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "host/keys.h"
#include "host/screen.h"
#include "kit/text.h"
#include "kit/window.h"

namespace kit {
namespace {

// The page of the screen reading keys now; null outside every screen.
const HelpPage* currentPage = nullptr;

constexpr int kKeysGap = 2;   // between the column of keys and what they do
constexpr int kMargin = 2;    // inside the frame, left and right

// The loop in ShowKeyHelp reads past a key that is not listed here, so the window stays open.
bool ClosesHelp(int key) {
  return key == host::KeyEsc || key == host::KeyEnter || key == host::KeyF1 || key == host::KeyLeftButton ||
         key == host::KeyRightButton || key == host::KeyBothButtons;
}

}  // namespace

void ShowKeyHelp(const HelpPage& page) {
  // The 1 added is the row of kHelpKey, which is written after the page's own rows.
  const int rows = static_cast<int>(page.Keys.size() + page.More.size() + page.Editing.size()) + 1;
  assert(rows <= kMaxHelpRows);
  // The widths start from kHelpKey because its row stands in the same two columns: 10 places for
  // "F1 (Alt-1)", 9 for "This help".
  size_t keysWidth = kHelpKey.Keys.size();
  size_t doesWidth = kHelpKey.Does.size();
  auto measure = [&](std::span<const KeyHelp> keys) {
    for (const KeyHelp& k : keys) {
      keysWidth = std::max(keysWidth, k.Keys.size());
      doesWidth = std::max(doesWidth, k.Does.size());
    }
  };
  measure(page.Keys);
  measure(page.More);
  measure(page.Editing);
  int inner = static_cast<int>(keysWidth) + kKeysGap + static_cast<int>(doesWidth);
  inner = std::max({inner, static_cast<int>(kHelpWindowLastRow.size()), static_cast<int>(page.Title.size()) + 4});
  // The cap keeps width, which adds the margins and two frame columns, within the screen.
  inner = std::min(inner, host::ScreenColumns - 2 - 2 * kMargin);
  const int width = inner + 2 * kMargin + 2;
  const int height = rows + 3;  // the frame, a blank row before the last
  // Columns count from 1, hence the + 1; an odd remainder goes to the right: width 41 on 80
  // columns gives 20 to 60.
  const int x1 = (host::ScreenColumns - width) / 2 + 1, x2 = x1 + width - 1;
  const int y1 = (host::ScreenRows - height) / 2 + 1, y2 = y1 + height - 1;

  host::ScreenImage beneath;
  SaveScreen(beneath);
  const CursorState cursor = SaveCursor();
  HideCursor();
  const uint8_t text = Attr(Black, Cyan);
  const uint8_t keyAttr = Attr(Blue, Cyan);
  ClearArea(x1, y1, x2, y2, text);
  DrawFrame(x1, y1, x2, y2, Frame::Double, text, page.Title);
  int row = y1 + 1;
  const int keysColumn = x1 + 1 + kMargin;
  const int doesColumn = keysColumn + static_cast<int>(keysWidth) + kKeysGap;
  const int doesRoom = x2 - kMargin - doesColumn;
  auto writeRow = [&](const KeyHelp& k) {
    assert(static_cast<int>(k.Does.size()) <= doesRoom && "a page's text fits the help window");
    WriteText(keysColumn, row, k.Keys, keyAttr);
    // Without assertions a long text is cut at the margin; the max keeps a negative room from
    // turning into a huge size_t.
    WriteText(doesColumn, row, k.Does.substr(0, static_cast<size_t>(std::max(doesRoom, 0))), text);
    ++row;
  };
  for (const KeyHelp& k : page.Keys) writeRow(k);
  for (const KeyHelp& k : page.More) writeRow(k);
  for (const KeyHelp& k : page.Editing) writeRow(k);
  writeRow(kHelpKey);
  WriteCentredBetween(x1, x2, y2 - 1, kHelpWindowLastRow, text);

  // This must be host::ReadKey: kit::ReadKey would take F1 itself and open a second window instead
  // of closing this one.
  while (!ClosesHelp(host::ReadKey())) {
  }
  host::DiscardKeys();  // the release of a button that closed it acts on nothing
  RestoreScreen(beneath);
  RestoreCursor(cursor);
}

// Only the address is kept, so the page must outlive the scope, and scopes must end in the reverse
// order of their creation.
KeyHelpScope::KeyHelpScope(const HelpPage& page) : Outer(currentPage) { currentPage = &page; }

KeyHelpScope::~KeyHelpScope() { currentPage = Outer; }

int ReadKey() {
  for (;;) {
    int key = host::ReadKey();
    if (key != host::KeyF1 || currentPage == nullptr) return key;
    // The loop then reads again, so the caller gets the next key and not this F1.
    ShowKeyHelp(*currentPage);
  }
}

void DrawKeyHelpBar(std::span<const KeyHelp> keys, int row, uint8_t attribute) {
  for (const KeyHelp& k : keys)
    if (k.BarColumn > 0) WriteText(k.BarColumn, row, k.BarText, attribute);
}

}  // namespace kit
