// How the fatal error of the indexed-file layer is shown, once TACCESS.ERR
// has been written: the caller (FatalError) then ends the program.
//
// Two versions, one linked into each program (the way the host layer has
// its backends): the "Turbo Access Error" window of the full-screen
// program (store_error_window, over the screen kit), and the lines of a
// console program, which a program on the console backend links in its
// place.  Both show the same texts.
#pragma once

#include <string>
#include <string_view>

namespace store::detail {

// The error number followed, when the error has a text, by ": " and the
// text.
std::string ErrorLine(int errorNumber);

// "See TACCESS.ERR for more information", or the line that says the report
// file could not be written.
std::string_view ReportFileLine(bool reportWritten);

// Shows the error and waits for a key.
void ShowFatalError(int errorNumber, bool reportWritten);

}  // namespace store::detail
