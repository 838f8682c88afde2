// The background screen.
#include "shell/background.h"

#include <optional>

#include "host/clock.h"
#include "host/screen.h"
#include "kit/text.h"
#include "kit/window.h"

namespace shell {
namespace {
// Empty until BuildBackgroundScreen has run and again after DisposeBackgroundScreen; sliding and
// copying do nothing then.
std::optional<host::ScreenImage> backgroundScreen;
}  // namespace

const std::string_view kBackgroundNotice =
    "Tithora - contribution records.  F1 Help";

// Draws the picture on the display itself, because the kit functions write there, then keeps a
// copy and puts back what was shown before.
void BuildBackgroundScreen() {
  host::ScreenImage saved;
  kit::SaveScreen(saved);
  kit::FillArea(1, 1, 80, 23, kit::kLightShadeChar, kit::Attr(kit::Red, kit::Black));
  kit::HorizontalLine(24, 1, 80, kit::Attr(kit::Green, kit::Black));
  kit::ClearArea(1, 25, 80, 25, kit::Attr(kit::Black, kit::Black));
  kit::WriteCentred(25, kBackgroundNotice, kit::Attr(kit::Cyan, kit::Black));
  backgroundScreen.emplace();
  kit::SaveScreen(*backgroundScreen);
  kit::RestoreScreen(saved);
}

bool BackgroundScreenExists() { return backgroundScreen.has_value(); }

void DisposeBackgroundScreen() { backgroundScreen.reset(); }

// At step 1 display row 1 shows source row 25 - 1 + 1 = 25; at step 25 each row shows its own
// source row. Rows below the step keep their old contents until reached.
void SlideInBackgroundScreen() {
  if (!backgroundScreen) return;
  for (int step = 1; step <= host::ScreenRows; ++step) {
    for (int row = 1; row <= step; ++row) {
      int sourceRow = host::ScreenRows - step + row;
      for (int column = 1; column <= host::ScreenColumns; ++column)
        host::CellAt(column, row) =
            (*backgroundScreen)[static_cast<size_t>((sourceRow - 1) * host::ScreenColumns + column - 1)];
    }
    host::Sleep(50);
  }
}

void CopyBackgroundScreen() {
  if (backgroundScreen) kit::RestoreScreen(*backgroundScreen);
}

}  // namespace shell
