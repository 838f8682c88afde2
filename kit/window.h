// Windows pushed and popped in strict nesting, at most 10 deep.  Each saves
// the screen beneath it (its shadow included) and gives it back when it is
// removed.  An eleventh window is a fatal error of the kit: it reports
// itself in one line and the program ends with exit code 0 through the exit
// path.
//
// Frames: of blanks (the program's style 5: only the window colour shows),
// of single lines, of double lines, or none.  A title stands centred in the
// top border, with one blank on each side.  The shadow of a window whose
// left column is above 1 is character 219 in dark grey on black, one column
// to the left (from the second row to one row below the last) and along the
// row below (from the left column to two columns short of the right).
#pragma once

#include <cstdint>
#include <string_view>

#include "host/screen.h"

namespace kit {

enum class Frame { None, Blank, Single, Double };

constexpr int kMaxWindows = 10;

struct WindowSpec {
  int X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;
  Frame FrameKind = Frame::None;
  uint8_t FrameAttr = 0x07;
  uint8_t InteriorAttr = 0x07;
  bool Shadow = false;
  std::string_view Title = {};
};

// Saves the screen beneath, draws the frame (and title and shadow) and
// clears the interior.
void PushWindow(const WindowSpec& spec);

// Saves the screen beneath and draws nothing: for callers that paint the
// area themselves.
void PushArea(int x1, int y1, int x2, int y2, bool withShadow = false);

// Removes the topmost window, restoring the screen beneath it.  Does
// nothing when no window is up.
void PopWindow();

int WindowDepth();

// Draws a frame on the rectangle (no saving).
void DrawFrame(int x1, int y1, int x2, int y2, Frame frame, uint8_t attribute,
               std::string_view title = {});

// Draws the shadow of a window on the rectangle (no saving): character 219
// dark grey on black, as the program's windows have it.
void DrawShadow(int x1, int y1, int x2, int y2, char character, uint8_t attribute);

// Copies of the whole display.
void SaveScreen(host::ScreenImage& image);
void RestoreScreen(const host::ScreenImage& image);

// Forgets every window and puts the kit's settings (the prompt colours)
// back to their defaults: start of the program, and of each headless test.
void StartKit();

}  // namespace kit
