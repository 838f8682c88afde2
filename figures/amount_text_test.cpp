// Tests of amount texts.
#include "figures/amount_text.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(ParseAmountTest, ReadsTheTextsAnAmountFieldCanHold) {
  struct Case {
    const char* text;
    double value;
  };
  // "." becomes "0." and then loses its final point, so it reads as "0"; "-." goes through "-0."
  // to "-0" and comes back as 0.
  for (Case c : {Case{"", 0}, Case{"25", 25}, Case{"12.50", 12.5}, Case{".5", 0.5}, Case{"5.", 5},
                 Case{"-.5", -0.5}, Case{"-10", -10}, Case{".", 0}, Case{"-.", 0}, Case{"1E2", 100},
                 Case{"1e2", 100}, Case{"2.5E-1", 0.25}, Case{"1E+2", 100}, Case{"007", 7},
                 Case{"10000", 10000}, Case{"1.69E38", 1.69e38}}) {
    // No case expects -99, so a call that returns true without storing a value fails the
    // comparison.
    double value = -99;
    EXPECT_TRUE(figures::ParseAmount(c.text, value)) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ParseAmountTest, MinusZeroComesBackAsZero) {
  double value = 1;
  ASSERT_TRUE(figures::ParseAmount("-0", value));
  // -0.0 and 0.0 compare equal, so the sign bit is what tells them apart.
  EXPECT_FALSE(std::signbit(value));
}

TEST(ParseAmountTest, RefusesWhatIsNotOneNumberOrDoesNotFitAReal6) {
  // "1.." loses just one point, and the "1." left over lacks digits after it. "1.7E38" equals
  // kReal6Limit, which is itself refused.
  for (const char* text : {"-", "E", "e5", "1-2", "1.2.3", "1E", "1E-", "--1", "1..", "1.E2", " 1", "1 ",
                           "+1", "1,5", "1.7E38", "-1.7E38", "1E39", "1E400", "12a"}) {
    double value = 42;
    EXPECT_FALSE(figures::ParseAmount(text, value)) << text;
    EXPECT_EQ(value, 42) << text << ": the value must stay as it was";
  }
}

TEST(FieldAmountTextTest, DropsTrailingZerosAndThePoint) {
  struct Case {
    double value;
    int width;
    bool blankWhenZero;
    const char* text;
  };
  // 9.9999 in 3 columns has room for one decimal, rounds to "10.0" and is trimmed to "10", which
  // fits. 1.5e20 has 21 whole digits, too many for 12 columns, so it takes the exponent form.
  for (Case c : {Case{25, 12, true, "25"}, Case{12.5, 12, true, "12.5"}, Case{12.345, 12, true, "12.345"},
                 Case{0, 12, true, ""}, Case{0, 12, false, "0"}, Case{-3.25, 12, true, "-3.25"},
                 Case{10000, 12, true, "10000"}, Case{0.1 + 0.2, 12, true, "0.3"},
                 Case{1.0 / 3.0, 12, true, "0.3333333333"}, Case{1.0 / 3.0, 6, true, "0.3333"},
                 Case{1234567.125, 12, true, "1234567.125"}, Case{9.9999, 3, true, "10"},
                 Case{1e-12, 12, true, "0"}, Case{1.5e20, 12, true, "1.5E+20"}}) {
    EXPECT_EQ(figures::FieldAmountText(c.value, c.width, c.blankWhenZero), c.text) << c.value << " in " << c.width;
  }
}

TEST(FieldAmountTextTest, EveryShownTextReadsBackAsTheSameFigure) {
  for (double value : {25.0, 12.5, -0.75, 9999.99, 1.5e20, 1e-5}) {
    double read = 0;
    ASSERT_TRUE(figures::ParseAmount(figures::FieldAmountText(value, 12, true), read)) << value;
    // The tolerance scales with the figure, so 1e-5 is held as tightly as 1.5e20.
    EXPECT_NEAR(read, value, std::abs(value) * 1e-9) << value;
  }
}

TEST(TwoDecimalTextTest, RoundsHalvesAwayFromZeroOnTheStoredFigure) {
  struct Case {
    double Value;
    const char* Text;
  } cases[] = {
      {0, "0.00"},          {12.5, "12.50"},     {-3, "-3.00"},        {0.125, "0.13"},
      {-0.125, "-0.13"},    {1.005, "1.01"},     {2.675, "2.68"},      {0.004, "0.00"},
      {-0.004, "0.00"},     {0.005, "0.01"},     {9.995, "10.00"},     {99999.999, "100000.00"},
      {1234567.891, "1234567.89"}, {1e15, "1000000000000000.00"}, {0.0049999, "0.00"},
  };
  // 1.005 is judged on the digits 100500000000: "100" is kept and the 5 after it makes "101".
  // 9.995 carries through "999" to "1000", hence "10.00".
  for (const Case& c : cases) EXPECT_EQ(figures::TwoDecimalText(c.Value), c.Text) << c.Value;
}

TEST(RangeBoundTextTest, WholeBoundsHaveNoPoint) {
  EXPECT_EQ(figures::RangeBoundText(0), "0");
  EXPECT_EQ(figures::RangeBoundText(10000), "10000");
  EXPECT_EQ(figures::RangeBoundText(-5), "-5");
  // Not a whole number, so this bound takes the FieldAmountText path.
  EXPECT_EQ(figures::RangeBoundText(0.5), "0.5");
}

}  // namespace
