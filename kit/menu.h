// Pop-up menus: a title, a subtitle and one column of items, chosen with
// the arrow keys, the mouse or an item's hot letter.
//
// Look of a menu of n items, the longest L characters, left column x, top
// row y (LayOutMenu gives the numbers):
//   - width x2 - x = 2 * 3 + (L + 1) + 1; a left column of 0 centres the
//     menu on the screen: x = (80 - width) div 2;
//   - rows y to y + n + 6, all on WindowColor: row y a bar of character 223
//     in FrameColor; the title on row y + 1 and the subtitle on row y + 2,
//     each centred between x and x2 in HighlightText; row y + 3 a line of
//     character 196 in FrameColor; row y + 4 empty; item i on row y + 4 + i
//     from column x + 5, padded with blanks to L; two empty rows below;
//   - a normal item in TextColor with its hot letter (the first capital
//     A-Z of its text) redrawn in HighlightText; the highlighted item in
//     HighlightText on HighlightBack, with character 16 at column x + 4 in
//     FrameColor on HighlightBack;
//   - a shadow one column to the left (rows y + 1 to y + n + 7) and along
//     the row below (columns x to x2 - 2).
// Painting: Direct clears the area and paints it straight onto the display,
// the shadow as blanks on black, and leaves it painted when the menu ends;
// Pushed saves the screen beneath first, draws the shadow as character 219
// dark grey on black, and removes the menu (restoring the screen) when it
// ends.  The title and subtitle are not taken into the width: they must fit.
//
// Keys: Enter selects the highlighted item; a click of the left mouse
// button on an item (its row, between the menu's sides) highlights and
// selects that item, anywhere else it does nothing, and a left button whose
// position is not known selects the highlighted item; Esc and the right
// button leave without a selection; a letter, either case,
// searches the hot letters from the highlighted item on, wrapping from the
// last item to the first: the first match is highlighted and selected at
// once, no match does nothing; Down, Right and Space go to the next item
// and Up and Left to the previous one, wrapping around; Home and End go to
// the first and the last; the mouse moved up (128) or down (129) goes to the
// previous or next item and stops at the first and the last.  Other keys
// are ignored.  The cursor is hidden while the menu runs and put back as it
// was afterwards.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/key_help.h"

namespace kit {

constexpr int kMaxMenuItems = 30;

// The five colours of the program's colour scheme, as a menu uses them.
struct MenuColors {
  int FrameColor = 2;
  int WindowColor = 4;
  int TextColor = 3;
  int HighlightBack = 0;
  int HighlightText = 14;
};

enum class MenuPainting { Direct, Pushed };

struct MenuSpec {
  std::string Title;
  std::string Subtitle;
  std::vector<std::string> Items;  // at most kMaxMenuItems; the rest are left out
  int Left = 0;                    // 0: centred
  int Top = 1;
  MenuColors Colors;
  int Highlighted = 1;             // the item highlighted when the menu opens
  MenuPainting Painting = MenuPainting::Pushed;
  // F1: what the menu's keys do here (Esc above all), before the keys
  // every menu has; without them Esc leaves the menu.  The page's title is
  // the subtitle, or the title when there is none.
  std::span<const KeyHelp> Help = {};
};

struct MenuGeometry {
  int X1, Y1, X2, Y2;  // the menu without its shadow
  int ItemColumn;      // x + 5
  int FirstItemRow;    // y + 5
};

MenuGeometry LayOutMenu(const MenuSpec& spec);

// The hot letter of an item: its first capital A-Z, or 0 when it has none.
char HotLetter(std::string_view item);

// Shows the menu and returns the number (1..n) of the item chosen, or 0 for
// Esc.  A menu without items returns 0 at once and shows nothing.
int RunMenu(const MenuSpec& spec);

}  // namespace kit
