// The window of contribution entry and everything drawn on it.
//
// The window stands from column 14, row 7 to column 67, row 15 (blank
// frame, shadow), every position fixed:
//
//   row 7    a bar of upper half blocks across the top, FrameColor
//   row 8    "ADD CONTRIBUTIONS FOR " at column 20, the Sunday's label at 42
//   row 9    a single line across
//   10..13   the work area, columns 16..65, cleared for every envelope
//   row 14   a single line across
//   row 15   the key help, columns 16..55; "Esc - Quit" at column 56
//
// Everything but the top bar is TextColor on WindowColor; the notices and
// the "UPDATING" box are HighlightText on WindowColor.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/key_help.h"

namespace contributions {

constexpr int kWorkAreaLeft = 16;
constexpr int kWorkAreaRight = 65;
constexpr int kWorkAreaTop = 10;
constexpr int kWorkAreaBottom = 13;
constexpr int kHelpRow = 15;

// TextColor on WindowColor, and HighlightText on WindowColor.
uint8_t WindowTextAttr();
uint8_t WindowHighlightAttr();

// Pushes the window and draws its fixed parts with the label of
// EntrySunday; PopWindow removes it.
void DrawEntryWindow();

// Writes the label of EntrySunday after the heading.
void ShowSundayLabel();

void ClearWorkArea();
void ClearHelpLine();
void WriteHelp(int column, std::string_view text);
// The help line of a step of the entry: the bar texts of its table of
// keys, the one F1 shows.
void WriteHelp(std::span<const kit::KeyHelp> keys);
void WriteWindowText(int column, int row, std::string_view text);

// A notice on row 10 of the work area: the error beep, the text for five
// seconds or until a key, then what was beneath it again.
void ShowNotice(int column, std::string_view text);

// The box that tells an envelope is being written; it stays until the
// work area is cleared.
void ShowUpdatingBox();

}  // namespace contributions
