// Text from outside the program (a path, a file name, an argument) made
// safe to write to a terminal: its control characters shown, never sent.
// A raw ESC in a path would otherwise start an escape sequence that clears
// the screen or changes the terminal; a bell would ring.
//
//   byte or character              shown as
//   0x00-0x1F (C0 controls)        ^@ ^A ... ^[ ... ^_  (caret notation)
//   0x7F (DEL)                     ^?
//   U+0080-U+009F (C1, in UTF-8)   \u0080 ... \u009f
//   a byte of no UTF-8 character   \xNN
//   every other character          itself
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string ShownText(std::string_view text);

}  // namespace host
