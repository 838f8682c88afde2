// The five colours of the program's windows, chosen once at start-up from
// the kind of display.  Line-input prompts use black on cyan everywhere
// instead.
#pragma once

namespace shell {

struct ColorSet {
  int FrameColor;
  int WindowColor;
  int TextColor;
  int HighlightBack;
  int HighlightText;
};

constexpr ColorSet kColorDisplayColors{2, 4, 3, 0, 14};
constexpr ColorSet kMonochromeDisplayColors{0, 7, 0, 0, 15};

extern ColorSet ColorScheme;

// Sets ColorScheme from the kind of display.
void ChooseColorScheme();

}  // namespace shell
