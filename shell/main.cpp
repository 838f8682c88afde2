// TITHORA.EXE: start-up, then the main loop; it never returns.
#include "host/exit.h"
#include "host/keys.h"
#include "host/platform.h"
#include "kit/text.h"
#include "kit/window.h"

int main() {
  host::StartPlatform();
  kit::StartKit();
  kit::ClearScreen(kit::Attr(7, 0));
  kit::WriteCentred(12, "T I T H O R A", kit::Attr(14, 0));
  host::ReadKey();
  host::Halt(0);
}
