// The fatal error of the indexed-file layer as the installer shows it, on
// the console: the installer sets it as the layer's display.
#pragma once

namespace install {

// The texts of the error window as lines, then a key (the end of the input
// will do as well).
void ShowAccessErrorLines(int errorNumber, bool reportWritten);

}  // namespace install
