// The window of contribution entry.
#include "contributions/entry_window.h"

#include <string>

#include "calendar/calendar.h"
#include "contributions/entry_sunday.h"
#include "kit/beeps.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "shell/color_scheme.h"

namespace contributions {
namespace {

constexpr int kLeft = 14, kTop = 7, kRight = 67, kBottom = 15;
constexpr int kHeadingRow = 8;
constexpr int kLabelColumn = 42;
// Blanks from column 16 reach 16 + 40 - 1 = 55, just short of "Esc - Quit" at 56, which is drawn
// once and must survive each clearing.
constexpr int kHelpWidth = 40;
constexpr int kNoticeRow = 10;
constexpr int kNoticeMilliseconds = 5000;

}  // namespace

uint8_t WindowTextAttr() { return kit::Attr(shell::ColorScheme.TextColor, shell::ColorScheme.WindowColor); }
uint8_t WindowHighlightAttr() {
  return kit::Attr(shell::ColorScheme.HighlightText, shell::ColorScheme.WindowColor);
}

// EntrySunday must be set before the call, as the label is drawn from it. The window is pushed
// first because the bar, lines and texts are drawn over it; all of them lie outside rows 10 to 13,
// so ClearWorkArea leaves them alone.
void DrawEntryWindow() {
  uint8_t frame = kit::Attr(shell::ColorScheme.FrameColor, shell::ColorScheme.WindowColor);
  kit::PushWindow({kLeft, kTop, kRight, kBottom, kit::Frame::Blank, frame, WindowTextAttr(), true});
  kit::HorizontalLine(kTop, kLeft, kRight, frame, kit::kUpperHalfBlockChar);
  WriteWindowText(20, kHeadingRow, "ADD CONTRIBUTIONS FOR ");
  ShowSundayLabel();
  kit::HorizontalLine(9, kLeft, kRight, WindowTextAttr());
  kit::HorizontalLine(14, kLeft, kRight, WindowTextAttr());
  WriteWindowText(56, kHelpRow, "Esc - Quit");
}

// Column 42 follows directly on the heading, whose 22 characters start at column 20.
void ShowSundayLabel() { WriteWindowText(kLabelColumn, kHeadingRow, calendar::SundayLabel(EntrySunday)); }

void ClearWorkArea() {
  kit::ClearArea(kWorkAreaLeft, kWorkAreaTop, kWorkAreaRight, kWorkAreaBottom, WindowTextAttr());
}

void ClearHelpLine() { WriteHelp(kWorkAreaLeft, std::string(kHelpWidth, ' ')); }

void WriteHelp(int column, std::string_view text) { WriteWindowText(column, kHelpRow, text); }

void WriteHelp(std::span<const kit::KeyHelp> keys) {
  // Entries without a positive BarColumn are skipped; they have no text for the help line.
  for (const kit::KeyHelp& k : keys)
    if (k.BarColumn > 0) WriteHelp(k.BarColumn, k.BarText);
}

void WriteWindowText(int column, int row, std::string_view text) {
  kit::WriteText(column, row, text, WindowTextAttr());
}

void ShowNotice(int column, std::string_view text) {
  kit::ErrorBeep();
  // The covered area is exactly as wide as the text: 23 characters at column 29 end at column 51.
  // It must be pushed before the text is written, so that PopWindow brings back what stood there.
  kit::PushArea(column, kNoticeRow, column + static_cast<int>(text.size()) - 1, kNoticeRow);
  kit::WriteText(column, kNoticeRow, text, WindowHighlightAttr());
  kit::TimedWait(kNoticeMilliseconds);
  kit::PopWindow();
}

void ShowUpdatingBox() {
  // The box covers rows 10 to 12 and leaves the amounts on row 13 visible. Its inside is 10
  // columns wide, 36 to 45, so the 8 letters get a blank on either side. Nothing is pushed here,
  // so no PopWindow belongs to it.
  constexpr int x1 = 35, y1 = 10, x2 = 46, y2 = 12;
  uint8_t attribute = WindowHighlightAttr();
  kit::ClearArea(x1, y1, x2, y2, attribute);
  kit::DrawFrame(x1, y1, x2, y2, kit::Frame::Single, attribute);
  kit::WriteCentredBetween(x1, x2, 11, "UPDATING", attribute);
}

}  // namespace contributions
