// The colour scheme chosen at start-up.
#include "shell/color_scheme.h"

#include "host/screen.h"

namespace shell {

ColorSet ColorScheme = kColorDisplayColors;

void ChooseColorScheme() {
  ColorScheme = host::IsColorDisplay() ? kColorDisplayColors : kMonochromeDisplayColors;
}

}  // namespace shell
