// The fatal error of the indexed-file layer as the installer shows it, on
// the console: the installer sets it as the layer's display.
#pragma once

#include <cstdint>
#include <string_view>

namespace install {

// The texts of the error window as lines, then a key (the end of the input
// will do as well).  The file and record are left to TACCESS.ERR.
void ShowAccessErrorLines(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten);

}  // namespace install
