// How the fatal error of the indexed-file layer is told: the caller
// (FatalError) writes TACCESS.ERR when the program keeps it, shows the
// error, then ends the program.
//
// One version is linked into each program (the way the host layer has its
// backends): the "Turbo Access Error" window of the full-screen program
// (store_error_window, over the screen kit) and the lines of a console
// program, which a program on the console backend links in its place; both
// show the same texts and keep TACCESS.ERR.  A command-line tool that only
// reads the files links one of its own, which names the error on its
// standard error and writes nothing where the files are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store::detail {

// The error number followed, when the error has a text, by ": " and the
// text.
std::string ErrorLine(int errorNumber);

// "See TACCESS.ERR for more information", or the line that says the report
// file could not be written.
std::string_view ReportFileLine(bool reportWritten);

// Whether the tone sounds and TACCESS.ERR is written before the error is
// shown.
bool WritesReportFile();

// Shows the error, with the file and record concerned as the report names
// them (the file empty when the error concerns none), and waits for a key.
void ShowFatalError(int errorNumber, std::string_view fileName, int32_t record, bool reportWritten);

}  // namespace store::detail
