// The program's own window with its bar, title and line.
#include "shell/program_window.h"

#include "kit/text.h"
#include "kit/window.h"
#include "shell/color_scheme.h"

namespace shell {

// Builds the program's windows from the ColorScheme; the window is pushed first because its bar,
// title and line are drawn over its own top rows.
uint8_t WindowTextAttribute() { return kit::Attr(ColorScheme.TextColor, ColorScheme.WindowColor); }

void PushProgramWindow(int x1, int y1, int x2, int y2, std::string_view title, uint8_t titleAttribute) {
  uint8_t frame = kit::Attr(ColorScheme.FrameColor, ColorScheme.WindowColor);
  uint8_t text = WindowTextAttribute();
  kit::PushWindow({x1, y1, x2, y2, kit::Frame::Blank, frame, text, true});
  kit::HorizontalLine(y1, x1, x2, frame, kit::kUpperHalfBlockChar);
  if (title.empty()) return;
  // With y1 = 5 the bar is on row 5, the title on 6 and the line on 7.
  kit::WriteCentredBetween(x1, x2, y1 + 1, title, titleAttribute != 0 ? titleAttribute : text);
  kit::HorizontalLine(y1 + 2, x1, x2, text);
}

}  // namespace shell
