// Tests of day numbers and date texts.
#include "calendar/day_number.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "host/headless.h"

namespace {

using namespace std::chrono;

// Checks the conversions over the whole 16-bit range against std::chrono, then the fixed points,
// refused texts, the wrap after 6 June 2079 and the long form. Except for the last test, which
// sets the headless clock, the functions tested depend on their arguments alone.
constexpr sys_days kDayZero = sys_days{year{1900} / January / 1};

// Builds the bare MMDDYYYY digits that DateToDayNumber reads, with leading zeros, since it goes by
// the count of digits.
std::string Digits(year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u%02u%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

std::string ShortDate(year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100);
  return text;
}

TEST(DayNumberTest, EveryDayOfTheRangeAgreesWithTheCivilCalendarBothWays) {
  for (int n = 0; n <= 65535; ++n) {
    year_month_day date{kDayZero + days{n}};
    ASSERT_EQ(calendar::DateToDayNumber(Digits(date)), n) << Digits(date);
    // Day 0 is left out because it prints as the blank template, not as 01/01/00.
    if (n > 0) {
      ASSERT_EQ(calendar::DayNumberToDate(static_cast<calendar::DayNumber>(n)), ShortDate(date)) << n;
    }
  }
}

TEST(DayNumberTest, FixedPointsOfTheCount) {
  struct Case { const char* text; calendar::DayNumber expected; };
  for (Case c : {Case{"01011900", 0}, Case{"02281900", 58}, Case{"03011900", 59}, Case{"06062079", 65535},
                 Case{"03/01/1900", 59},          // separators are skipped
                 Case{"a0b3c0d1e1f9g0h0", 59},    // digits by their count, wherever they stand
                 Case{"030119001234", 59}}) {     // digits beyond the eighth are not used
    EXPECT_EQ(calendar::DateToDayNumber(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(calendar::DayNumberToDate(58), "02/28/00");
  // Days 58 and 59 are neighbours, which shows that 1900 has no 29 February.
  EXPECT_EQ(calendar::DayNumberToDate(59), "03/01/00");
  EXPECT_EQ(calendar::DayNumberToDate(65535), "06/06/79");
  EXPECT_EQ(calendar::DayNumberToDate(0), "  /  /  ");
}

TEST(DayNumberTest, TextsThatNameNoDateGiveZero) {
  // Seven digits are too few, and so are the six of "1/7/1990", whose leading zeros are missing.
  // The others have eight digits but name a day, month or year outside the calendar's range.
  for (const char* text : {"", "0101190", "1/7/1990", "02291900", "02302000", "13011990", "00011990",
                           "01001990", "01321990", "12311899"}) {
    EXPECT_EQ(calendar::DateToDayNumber(text), 0) << text;
  }
  EXPECT_NE(calendar::DateToDayNumber("02292000"), 0);  // 2000 is a leap year
}

TEST(DayNumberTest, DatesAfterTheLastDayWrapAroundInSixteenBits) {
  EXPECT_EQ(calendar::DateToDayNumber("06072079"), 0);
  calendar::DayNumber lastOfYear = calendar::DateToDayNumber("12312079");
  calendar::DayNumber firstOfYear = calendar::DateToDayNumber("01012079");
  // The operands are promoted to int, so the cast is needed: 31 December wraps to 207, and 207 -
  // 65379 is -65172, which becomes 364 again in 16 bits.
  EXPECT_EQ(static_cast<uint16_t>(lastOfYear - firstOfYear), 364);
}

TEST(DayNumberTest, LongDateText) {
  EXPECT_EQ(calendar::LongDateText(1989, 12, 21), "Thursday December 21, 1989");
  EXPECT_EQ(calendar::LongDateText(1900, 1, 1), "Monday January 1, 1900");
  // A week of days, against the civil calendar's weekdays.
  static const char* const kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int d = 1; d <= 7; ++d) {
    year_month_day date{year{2026} / May / d};
    // c_encoding is 0 for Sunday, so this table starts with Sunday, unlike a day count modulo 7.
    std::string expected = std::string(kNames[weekday{sys_days{date}}.c_encoding()]) + " May " +
                           std::to_string(d) + ", 2026";
    EXPECT_EQ(calendar::LongDateText(2026, 5, d), expected);
  }
}

TEST(DayNumberTest, TodayLongTextReadsTheClock) {
  host::headless::Reset();
  host::headless::SetClock({2024, 2, 29, 23, 59, 0});
  EXPECT_EQ(calendar::TodayLongText(), "Thursday February 29, 2024");
}

}  // namespace
