// The program's own window: a window of the screen kit with a frame of
// blanks (only WindowColor shows) and a shadow, the bar of character 223
// across its top row in FrameColor, and, when it has a title, the title
// centred on the row below and a single line under that, in the colours
// of the ColorScheme.
#pragma once

#include <cstdint>
#include <string_view>

namespace shell {

// TextColor on WindowColor: the colour of the texts in the window.
uint8_t WindowTextAttribute();

// Pushes the window (the screen beneath is saved); the title is written in
// titleAttribute, 0 meaning the window's text colour.
void PushProgramWindow(int x1, int y1, int x2, int y2, std::string_view title = {}, uint8_t titleAttribute = 0);

}  // namespace shell
