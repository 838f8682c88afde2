/*
 * Checks the cutting of printed output by comparing the pages and lines that come out with lists
 * written by hand. The same inputs go through the splitter whole and byte by byte, which must give
 * equal pages. A second test records the sink's calls in order, to show when a line is handed on
 * and when it is held back.
 */
#include "pages/printed_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pages {
namespace {

TEST(PrintedPages, FormFeedsEndPagesAndEveryLineEndEndsALine) {
  struct Case {
    std::string Printed;
    std::vector<PrintedPage> Pages;
  };
  const Case cases[] = {
      {"", {}},
      {"\f", {{}}},
      {"one\r\ntwo\r\n\f", {{"one", "two"}}},
      {"\r\n\r\nthree\f", {{"", "", "three"}}},
      {"lf\nalone\rcr\r\n\fnext\r\n\f", {{"lf", "alone", "cr"}, {"next"}}},
      // A run that stopped before its form feed leaves a page; blanks and
      // line ends alone after the last one do not.
      {"page\f  cut short", {{"page"}, {"  cut short"}}},
      {"page\f \r\n\r\n", {{"page"}}},
      {"\f\f", {{}, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitPrintedOutput(c.Printed), c.Pages) << testing::PrintToString(c.Printed);
    // In pieces of one byte, every CR LF is cut in two.
    std::vector<PrintedPage> pages;
    PrintedPage page;
    PageSink sink{[&](std::string_view line) { page.emplace_back(line); },
                  [&] {
                    pages.push_back(page);
                    page.clear();
                  }};
    PageSplitter splitter;
    // The splitter lives across the calls, so what it remembers between pieces is tested here,
    // above all a CR whose LF comes in the next call.
    for (char byte : c.Printed) SplitPrintedBytes(splitter, std::string_view(&byte, 1), sink);
    EndPrintedBytes(splitter, sink);
    EXPECT_EQ(pages, c.Pages) << "byte by byte: " << testing::PrintToString(c.Printed);
  }
}

TEST(PrintedPages, LinesGoOnAsSoonAsTheyAreWholeAndBlankTopsWaitForPrint) {
  std::vector<std::string> seen;
  PageSink sink{[&](std::string_view line) { seen.emplace_back(line); }, [&] { seen.emplace_back("<page>"); }};
  PageSplitter splitter;
  SplitPrintedBytes(splitter, "one\r\ntw", sink);
  EXPECT_EQ(seen, (std::vector<std::string>{"one"}));
  // The first bytes complete "two" from the piece before. The blank line after the form feed is
  // held, so nothing follows "<page>" yet.
  SplitPrintedBytes(splitter, "o\r\n\f  \r\n", sink);
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "<page>"}));
  SplitPrintedBytes(splitter, "x", sink);
  // Ending the output closes the open line "x"; as print, it releases the held blank line ahead of
  // itself and makes the page count.
  EndPrintedBytes(splitter, sink);
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "<page>", "  ", "x", "<page>"}));
}

}  // namespace
}  // namespace pages
