// Windows pushed and popped.
#include "kit/window.h"

#include <vector>

#include "host/exit.h"
#include "host/exit_codes.h"
#include "kit/line_input.h"
#include "kit/text.h"

namespace kit {
namespace {

// The corners are inclusive and already clipped to the screen; Cells holds the area row by row,
// left to right.
struct SavedArea {
  int X1, Y1, X2, Y2;
  std::vector<host::Cell> Cells;
};

// The stack of open windows, the topmost last. Pushing, popping and WindowDepth all work on it.
std::vector<SavedArea> windows;

SavedArea Save(int x1, int y1, int x2, int y2) {
  if (x1 < 1) x1 = 1;
  if (y1 < 1) y1 = 1;
  if (x2 > host::ScreenColumns) x2 = host::ScreenColumns;
  if (y2 > host::ScreenRows) y2 = host::ScreenRows;
  // The clipped corners are stored, not those asked for, so that Restore walks over exactly as
  // many cells as were saved.
  SavedArea area{x1, y1, x2, y2, {}};
  for (int row = y1; row <= y2; ++row)
    for (int column = x1; column <= x2; ++column) area.Cells.push_back(host::CellAt(column, row));
  return area;
}

// Must run through rows and columns in the same order as Save, since the cells carry no positions.
void Restore(const SavedArea& area) {
  size_t i = 0;
  for (int row = area.Y1; row <= area.Y2; ++row)
    for (int column = area.X1; column <= area.X2; ++column) host::CellAt(column, row) = area.Cells[i++];
}

[[noreturn]] void TooManyWindows() {
  host::SetEndMessage("Screen kit error: more than 10 windows open");
  host::Halt(host::kExitNormal);
}

void PushSaved(int x1, int y1, int x2, int y2, bool withShadow) {
  // Checked before anything is saved, so the stack never grows past kMaxWindows.
  if (static_cast<int>(windows.size()) >= kMaxWindows) TooManyWindows();
  // Shown before the work that follows, once drawn: a box that announces
  // slow work must be seen while it lasts.
  host::OweFlush();
  // A shadow adds one column on the left and one row below: a window from (20, 5) to (60, 16)
  // saves (19, 5) to (60, 17). At column 1 DrawShadow draws nothing, so there is nothing more to
  // save.
  if (withShadow && x1 > 1)
    windows.push_back(Save(x1 - 1, y1, x2, y2 + 1));
  else
    windows.push_back(Save(x1, y1, x2, y2));
}

}  // namespace

void DrawFrame(int x1, int y1, int x2, int y2, Frame frame, uint8_t attribute, std::string_view title) {
  if (frame == Frame::None) return;
  // Frame::Blank keeps these blanks, so only the attribute's background shows.
  char h = ' ', v = ' ', tl = ' ', tr = ' ', bl = ' ', br = ' ';
  if (frame == Frame::Single) {
    h = '\xC4'; v = '\xB3'; tl = '\xDA'; tr = '\xBF'; bl = '\xC0'; br = '\xD9';
  } else if (frame == Frame::Double) {
    h = '\xCD'; v = '\xBA'; tl = '\xC9'; tr = '\xBB'; bl = '\xC8'; br = '\xBC';
  }
  HorizontalLine(y1, x1 + 1, x2 - 1, attribute, h);
  HorizontalLine(y2, x1 + 1, x2 - 1, attribute, h);
  for (int row = y1 + 1; row < y2; ++row) {
    FillArea(x1, row, x1, row, v, attribute);
    FillArea(x2, row, x2, row, v, attribute);
  }
  FillArea(x1, y1, x1, y1, tl, attribute);
  FillArea(x2, y1, x2, y1, tr, attribute);
  FillArea(x1, y2, x1, y2, bl, attribute);
  FillArea(x2, y2, x2, y2, br, attribute);
  if (!title.empty()) {
    // Written after the top line, over it. " Title " between columns 30 and 70 starts at 30 + (41
    // - 7) / 2 = 47.
    std::string shown = " " + std::string(title) + " ";
    WriteCentredBetween(x1, x2, y1, shown, attribute);
  }
}

// Stays within the extra column and row that PushSaved keeps for a shadow; drawing further out
// would leave marks after the window is popped.
void DrawShadow(int x1, int y1, int x2, int y2, char character, uint8_t attribute) {
  if (x1 <= 1) return;
  FillArea(x1 - 1, y1 + 1, x1 - 1, y2 + 1, character, attribute);
  FillArea(x1, y2 + 1, x2 - 2, y2 + 1, character, attribute);
}

void PushWindow(const WindowSpec& spec) {
  // Has to come before any drawing, or the window itself would be saved as the screen beneath.
  PushSaved(spec.X1, spec.Y1, spec.X2, spec.Y2, spec.Shadow);
  if (spec.FrameKind == Frame::None) {
    ClearArea(spec.X1, spec.Y1, spec.X2, spec.Y2, spec.InteriorAttr);
  } else {
    // With a frame only the inside is cleared, as DrawFrame paints the border cells itself.
    ClearArea(spec.X1 + 1, spec.Y1 + 1, spec.X2 - 1, spec.Y2 - 1, spec.InteriorAttr);
    DrawFrame(spec.X1, spec.Y1, spec.X2, spec.Y2, spec.FrameKind, spec.FrameAttr, spec.Title);
  }
  if (spec.Shadow) DrawShadow(spec.X1, spec.Y1, spec.X2, spec.Y2, kFullBlockChar, Attr(DarkGray, Black));
}

// With withShadow the shadow's cells are saved too, but drawing it is left to the caller.
void PushArea(int x1, int y1, int x2, int y2, bool withShadow) { PushSaved(x1, y1, x2, y2, withShadow); }

void PopWindow() {
  if (windows.empty()) return;
  // Restored while the entry is still on the stack, because back() refers into it. The area may
  // hold parts of older windows, hence last in, first out.
  Restore(windows.back());
  windows.pop_back();
  host::OweFlush();
}

int WindowDepth() { return static_cast<int>(windows.size()); }

// Copies only the display: the stack of windows is neither saved nor put back.
void SaveScreen(host::ScreenImage& image) { image = host::Display(); }
void RestoreScreen(const host::ScreenImage& image) { host::Display() = image; }

void StartKit() {
  // The entries are dropped without restoring what they covered.
  windows.clear();
  ResetPromptColors();
}

}  // namespace kit
