// Tests of a figure in its columns.
#include "figures/column_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnText, AFigureIsRightJustifiedOrAllStarsNeverCut) {
  struct Case {
    std::string Text;
    int Width;
    std::string Shown;
  };
  const Case cases[] = {
      {"$12.50", 12, "      $12.50"},
      {"$99999999.99", 12, "$99999999.99"},  // exactly the width
      {"$123456789012.00", 12, "************"},
      {"$999999999.99", 12, "************"},  // one character too many
      {"", 3, "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(figures::FigureInColumns(c.Text, c.Width), c.Shown) << c.Text;
}

}  // namespace
