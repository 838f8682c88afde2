// The error box.
#include "kit/error_box.h"

#include <string>

#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"

namespace kit {

// Sizes a window to the cut message, writes the text inside its frame, waits up to 5000 ms and
// pops the window, pairing each push with a pop.
void ErrorBox(std::string_view message) {
  message = message.substr(0, 80);
  int length = static_cast<int>(message.size());
  int x = 40 - length / 2;
  uint8_t colors = Attr(Yellow, Red);
  PushWindow({x, 9, x + length + 3, 11, Frame::Double, colors, colors, false});
  WriteText(x + 1, 10, " " + std::string(message) + " ", colors);
  TimedWait(5000);
  PopWindow();
}

}  // namespace kit
