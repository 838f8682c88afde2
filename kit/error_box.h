// The error box: a message in a pop-up box for five seconds or until a key
// (which is not passed on).  Callers sound the error beep just before.
//
// For a message of length L (cut to 80), the box has a double-line frame
// from column 40 - (L div 2), row 9 to four columns past the message's end,
// row 11, yellow on red, without shadow; the text, with one blank on each
// side, stands on row 10.  "NAME NOT FOUND" gives columns 33 to 50.
#pragma once

#include <string_view>

namespace kit {

void ErrorBox(std::string_view message);

}  // namespace kit
