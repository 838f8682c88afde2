// Pop-up menus.
#include "kit/menu.h"

#include <algorithm>

#include "host/keys.h"
#include "host/screen.h"
#include "kit/text.h"
#include "kit/window.h"

namespace kit {
namespace {

// Lays out, paints and runs a menu of one column. RunMenu works out the geometry once, paints the
// whole menu, then turns each key or click into an item number and redraws just the two rows that
// change. Item numbers start at 1 and 0 stands for none, so the item list is indexed with the
// number less one. This capped count governs layout, painting, keys and clicks alike, so items
// past the limit are neither shown nor reachable.
int ItemCount(const MenuSpec& spec) { return std::min(static_cast<int>(spec.Items.size()), kMaxMenuItems); }

// Items past the limit are not measured, so a long one among them does not widen the menu.
int LongestItem(const MenuSpec& spec) {
  size_t longest = 0;
  for (int i = 0; i < ItemCount(spec); ++i) longest = std::max(longest, spec.Items[static_cast<size_t>(i)].size());
  return static_cast<int>(longest);
}

bool IsLetter(int key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

void DrawItem(const MenuSpec& spec, const MenuGeometry& g, int item, bool highlighted) {
  const MenuColors& c = spec.Colors;
  const std::string& text = spec.Items[static_cast<size_t>(item - 1)];
  const int row = g.FirstItemRow + item - 1;
  // Padding to the longest item makes the highlight bar equally wide on all rows.
  const std::string shown = PadRight(text, static_cast<size_t>(LongestItem(spec)));
  if (highlighted) {
    WriteText(g.ItemColumn - 1, row, std::string(1, kPointerChar), Attr(c.FrameColor, c.HighlightBack));
    WriteText(g.ItemColumn, row, shown, Attr(c.HighlightText, c.HighlightBack));
    return;
  }
  // The blank wipes out the pointer left from when this row was highlighted.
  WriteText(g.ItemColumn - 1, row, " ", Attr(c.TextColor, c.WindowColor));
  WriteText(g.ItemColumn, row, shown, Attr(c.TextColor, c.WindowColor));
  const char hot = HotLetter(text);
  // The hot letter is the first capital, so find stops at that very letter and not at a later
  // twin.
  if (hot != 0)
    WriteText(g.ItemColumn + static_cast<int>(text.find(hot)), row, std::string(1, hot),
              Attr(c.HighlightText, c.WindowColor));
}

void Paint(const MenuSpec& spec, const MenuGeometry& g, int highlighted) {
  const MenuColors& c = spec.Colors;
  const uint8_t frame = Attr(c.FrameColor, c.WindowColor);
  const uint8_t heading = Attr(c.HighlightText, c.WindowColor);
  ClearArea(g.X1, g.Y1, g.X2, g.Y2, Attr(c.TextColor, c.WindowColor));
  HorizontalLine(g.Y1, g.X1, g.X2, frame, kUpperHalfBlockChar);
  WriteCentredBetween(g.X1, g.X2, g.Y1 + 1, spec.Title, heading);
  WriteCentredBetween(g.X1, g.X2, g.Y1 + 2, spec.Subtitle, heading);
  HorizontalLine(g.Y1 + 3, g.X1, g.X2, frame, kSingleLineChar);
  for (int item = 1; item <= ItemCount(spec); ++item) DrawItem(spec, g, item, item == highlighted);
  if (spec.Painting == MenuPainting::Pushed)
    DrawShadow(g.X1, g.Y1, g.X2, g.Y2, kFullBlockChar, Attr(DarkGray, Black));
  else
    DrawShadow(g.X1, g.Y1, g.X2, g.Y2, ' ', Attr(Black, Black));
}

// The item that key leads to from the highlighted one, or 0 for none; sets
// selected when the key also selects it.
int ItemAfterKey(const MenuSpec& spec, int highlighted, int key, bool& selected) {
  // The remainders below need n to be at least 1; RunMenu returns before this for an empty menu.
  const int n = ItemCount(spec);
  selected = false;
  switch (key) {
    case host::KeyDown:
    case host::KeyRight:
    case ' ':
      // With 5 items, 2 leads to 3, and 5 leads to 5 % 5 + 1 = 1.
      return highlighted % n + 1;
    case host::KeyUp:
    case host::KeyLeft:
      return highlighted == 1 ? n : highlighted - 1;
    case host::KeyHome:
      return 1;
    case host::KeyEnd:
      return n;
    case host::KeyMouseUp:
      return std::max(1, highlighted - 1);
    case host::KeyMouseDown:
      return std::min(n, highlighted + 1);
    default:
      break;
  }
  // Also keeps the cast to char below to plain letters, since key codes are ints.
  if (!IsLetter(key)) return 0;
  for (int k = 0; k < n; ++k) {
    // Starts at the highlighted item itself: from 4 of 5 the order is 4, 5, 1, 2, 3.
    int item = (highlighted - 1 + k) % n + 1;
    if (HotLetter(spec.Items[static_cast<size_t>(item - 1)]) == Capital(static_cast<char>(key))) {
      selected = true;
      return item;
    }
  }
  return 0;
}

// The item a click at a position lands on: its row, between the menu's
// side columns; 0 for anywhere else.
int ItemAt(const MenuSpec& spec, const MenuGeometry& g, host::ClickPosition at) {
  // The reverse of the row in DrawItem: with the first item on row 8, a click on row 10 is item 3.
  const int item = at.Row - g.FirstItemRow + 1;
  if (item < 1 || item > ItemCount(spec) || at.Column < g.X1 || at.Column > g.X2) return 0;
  return item;
}

}  // namespace

MenuGeometry LayOutMenu(const MenuSpec& spec) {
  // This is the distance between the side columns. A longest item of 12 gives 6 + 13 + 1 = 20;
  // centred on 80 columns the menu runs from 30 to 50.
  const int width = 2 * 3 + (LongestItem(spec) + 1) + 1;
  const int x = spec.Left == 0 ? (host::ScreenColumns - width) / 2 : spec.Left;
  const int y = spec.Top;
  return {x, y, x + width, y + ItemCount(spec) + 6, x + 5, y + 5};
}

char HotLetter(std::string_view item) {
  for (char c : item)
    if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

constexpr KeyHelp kMenuLeavingKeys[] = {{"Esc", "Leave the menu"}};
constexpr KeyHelp kMenuKeys[] = {
    {"Enter", "Run the highlighted item"},
    {"Capital letter", "Run the item of that letter"},
    {"Up Down Space", "Move the highlight"},
    {"Home End", "First or last item"},
    {"Mouse click", "Run the item clicked"},
};

int RunMenu(const MenuSpec& spec) {
  const int n = ItemCount(spec);
  if (n == 0) return 0;
  const HelpPage page = {spec.Subtitle.empty() ? spec.Title : spec.Subtitle,
                         spec.Help.empty() ? std::span<const KeyHelp>(kMenuLeavingKeys) : spec.Help, kMenuKeys};
  KeyHelpScope help(page);
  const MenuGeometry g = LayOutMenu(spec);
  const CursorState cursor = SaveCursor();
  HideCursor();
  if (spec.Painting == MenuPainting::Pushed) PushArea(g.X1, g.Y1, g.X2, g.Y2, true);
  int highlighted = std::clamp(spec.Highlighted, 1, n);
  Paint(spec, g, highlighted);
  int chosen = 0;
  for (;;) {
    int key = kit::ReadKey();
    const host::ClickPosition click = host::LastClickPosition();
    if (key == host::KeyEnter || (key == host::KeyLeftButton && !click.Known())) {
      chosen = highlighted;
      break;
    }
    if (key == host::KeyEsc || key == host::KeyRightButton) break;
    bool selected = false;
    int next = 0;
    if (key == host::KeyLeftButton) {
      next = ItemAt(spec, g, click);
      selected = next != 0;
    } else {
      next = ItemAfterKey(spec, highlighted, key, selected);
    }
    if (next != 0 && next != highlighted) {
      DrawItem(spec, g, highlighted, false);
      DrawItem(spec, g, next, true);
      highlighted = next;
    }
    if (selected) {
      chosen = highlighted;
      break;
    }
  }
  if (spec.Painting == MenuPainting::Pushed) PopWindow();
  RestoreCursor(cursor);
  return chosen;
}

}  // namespace kit
