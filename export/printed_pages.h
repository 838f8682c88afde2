// The printed output of the program, the file LPT1, cut into pages.
//
// LPT1 is plain text in code page 437 with carriage return, line feed and
// form feed only.  A form feed ends a page; CR LF, a lone LF or a lone CR
// ends a line.  What follows the last form feed is one more page when it
// holds anything but blanks and line ends (a print run that stopped
// mid-page).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exporter {

// The lines of a page, without their line ends.
using PrintedPage = std::vector<std::string>;

std::vector<PrintedPage> SplitPrintedOutput(std::string_view bytes);

}  // namespace exporter
