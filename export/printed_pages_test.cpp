#include "export/printed_pages.h"

#include <gtest/gtest.h>

namespace exporter {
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
  for (const Case& c : cases) EXPECT_EQ(SplitPrintedOutput(c.Printed), c.Pages) << testing::PrintToString(c.Printed);
}

}  // namespace
}  // namespace exporter
