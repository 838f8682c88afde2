// The fatal error of the indexed-file layer as the full-screen program
// shows it: a window over the current screen, a key, and row 24 cleared.
#include "store/screens/access_error_window.h"

#include <cstdint>

#include "host/keys.h"
#include "host/screen.h"
#include "kit/key_help.h"
#include "kit/text.h"
#include "kit/window.h"
#include "store/access_error.h"

namespace store {
namespace {

constexpr kit::KeyHelp kAccessErrorKeys[] = {
    {"Any other key", "End the program; the error is shown again after it"},
};
constexpr kit::HelpPage kAccessErrorPage = {"Account Files' Fatal Error", kAccessErrorKeys};

}  // namespace

void ShowAccessErrorWindow(int errorNumber, std::string_view /*fileName*/, int32_t /*record*/, bool reportWritten) {
  const uint8_t whiteOnBlack = kit::Attr(kit::White, kit::Black);
  constexpr int x1 = 5, y1 = 18, x2 = 75, y2 = 23;
  constexpr std::string_view title = "Turbo Access Error";
  // A program that already has every window of the kit open still gets
  // the message: it is drawn straight over the screen then.
  if (kit::WindowDepth() < kit::kMaxWindows) {
    kit::PushWindow({x1, y1, x2, y2, kit::Frame::Double, whiteOnBlack, whiteOnBlack, false, title});
  } else {
    kit::ClearArea(x1, y1, x2, y2, whiteOnBlack);
    kit::DrawFrame(x1, y1, x2, y2, kit::Frame::Double, whiteOnBlack, title);
  }
  kit::WriteText(8, 20, ErrorLine(errorNumber), whiteOnBlack);
  kit::WriteCentredBetween(x1, x2, 22, ReportFileLine(reportWritten), whiteOnBlack);
  host::DiscardKeys();
  {
    kit::KeyHelpScope help(kAccessErrorPage);
    kit::ReadKey();
  }
  kit::ClearArea(1, 24, host::ScreenColumns, 24, whiteOnBlack);
}

}  // namespace store
