// The printed output of the program (the file LPT1, or the spool of a print
// job) cut into pages and lines, as it comes.
//
// The text is code page 437 with carriage return, line feed and form feed
// only.  A form feed ends a page; CR LF, a lone LF or a lone CR ends a
// line.  What follows the last form feed is one more page when it holds
// anything but blanks and line ends (a print run that stopped mid-page).
//
// The splitter takes the bytes in pieces of any size (a CR LF may be cut
// between two pieces) and hands each line on as soon as it is whole, so
// that what it holds does not grow with the number of pages: only the
// line being cut, and the lines of blanks at the top of a page until
// something is printed on it or its form feed comes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

// The lines of a page, without their line ends.
using PrintedPage = std::vector<std::string>;

// Where the lines and the ends of pages go.
struct PageSink {
  std::function<void(std::string_view line)> Line;
  std::function<void()> EndPage;
};

struct PageSplitter {
  std::string Line;
  bool LineOpen = false;
  bool AfterCarriageReturn = false;      // a LF that follows is part of that line end
  std::vector<std::string> BlankLines;   // the page so far, while it holds blanks alone
  bool PageHoldsPrint = false;
};

void SplitPrintedBytes(PageSplitter& splitter, std::string_view bytes, const PageSink& sink);
// The end of the output: the last page, when it holds anything.
void EndPrintedBytes(PageSplitter& splitter, const PageSink& sink);

// The whole output at once.
std::vector<PrintedPage> SplitPrintedOutput(std::string_view bytes);

}  // namespace pages
