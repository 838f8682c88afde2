// Tests of the Sundays of the year and its quarters.
#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "host/headless.h"

namespace {

using namespace std::chrono;

// Checks the Sunday numbers, quarters, labels and records' year against two sources: std::chrono's
// calendar over a hundred years, and years worked out by hand. The calendar values are globals, so
// a test first sets the headless clock, then calls ComputeCalendar (mostly through ComputeOn) and
// reads them afterwards. Tests of another records' year call SetRecordsYear after that, since it
// works from the date last read. The chrono helpers count days one by one, so the expected values
// do not share the arithmetic being tested. Subtracting kDayZero from a chrono day gives its
// unwrapped day count.
constexpr sys_days kDayZero = sys_days{year{1900} / January / 1};

// The order matters: ComputeCalendar reads the clock once, so the date must be set before it. It
// also puts the records' year back to today's year, which undoes a SetRecordsYear left over from
// an earlier case.
void ComputeOn(int y, int m, int d) {
  host::headless::Reset();
  host::headless::SetClock({y, m, d, 12, 0, 0});
  calendar::ComputeCalendar();
}

// Gives the eight characters a SundayLabel starts with, so 7 January 1990 becomes "01/07/90". The
// casts are needed because chrono's month, day and year convert to numbers only explicitly.
std::string ShortDate(sys_days day) {
  year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100);
  return text;
}

// Sundays from 1 January of the day's year up to and including the day.
int SundaysUpTo(sys_days day) {
  sys_days first = sys_days{year_month_day{day}.year() / January / 1};
  int count = 0;
  // The day itself is included, and the count is 0 before the first Sunday: in 1990 it is 0 for 6
  // January and 1 for 7 January.
  for (sys_days d = first; d <= day; d += days{1})
    if (weekday{d} == Sunday) ++count;
  return count;
}

TEST(CalendarTest, YearsFrom1980To2079AgreeWithTheCivilCalendar) {
  for (int y = 1980; y <= 2079; ++y) {
    SCOPED_TRACE(y);
    // Any day of the year would do here, because the quarters and labels depend on the records'
    // year and not on the day within it.
    ComputeOn(y, 6, 15);
    sys_days firstSunday = sys_days{year{y} / January / Sunday[1]};
    // No wrap needs handling even in the last year: 1 January 2079 is a Sunday with day count
    // 65379, still within 16 bits.
    ASSERT_EQ(calendar::FirstSunday, (firstSunday - kDayZero).count());

    const year_month_day quarterEnds[] = {year{y} / March / 31, year{y} / June / 30, year{y} / September / 30,
                                          year{y} / December / 31};
    int weekCount = 0;
    for (int q = 1; q <= 4; ++q) {
      int last = SundaysUpTo(sys_days{quarterEnds[q - 1]});
      EXPECT_EQ(calendar::QuarterLastSunday(q), last) << "quarter " << q;
      // Each quarter must start right after the one before it. Together with the sum of the weeks
      // below, this shows that the quarters cover the year without gap or overlap.
      EXPECT_EQ(calendar::QuarterFirstSunday(q), q == 1 ? 1 : calendar::QuarterLastSunday(q - 1) + 1);
      weekCount += calendar::QuarterWeeks(q);
    }
    int sundaysOfYear = SundaysUpTo(sys_days{year{y} / December / 31});
    EXPECT_EQ(weekCount, sundaysOfYear);
    EXPECT_EQ(calendar::QuarterLastSunday(4), sundaysOfYear);

    for (int n = 1; n <= sundaysOfYear; ++n) {
      sys_days sunday = firstSunday + weeks{n - 1};
      ASSERT_EQ(calendar::SundayLabel(n).substr(0, 8), ShortDate(sunday)) << "Sunday " << n;
      // Day numbers wrap after 65535 (6 June 2079), so the plain count is compared up to there;
      // the last Sunday compared is 4 June 2079, day 65533. The labels are checked beyond that
      // point as well.
      if (sunday <= kDayZero + days{65535}) {
        ASSERT_EQ(calendar::SundayDayNumber(n), (sunday - kDayZero).count()) << "Sunday " << n;
      }
    }
  }
}

// Walks through all days of a hundred years and recomputes the calendar for each one, so that a
// change of Sunday on the wrong weekday or at a leap day shows up.
TEST(CalendarTest, CurrentSundayOnEveryDayIsTheSundaysSoFarAndOneBeforeTheFirst) {
  for (int y = 1980; y <= 2079; ++y) {
    for (sys_days d = sys_days{year{y} / January / 1}; d <= sys_days{year{y} / December / 31}; d += days{1}) {
      year_month_day date{d};
      host::headless::SetClock({y, static_cast<int>(static_cast<unsigned>(date.month())),
                                static_cast<int>(static_cast<unsigned>(date.day())), 8, 0, 0});
      calendar::ComputeCalendar();
      // The days before the first Sunday have a count of 0 but belong to Sunday 1, hence the
      // maximum. In 1990, 1 to 13 January give 1 and 14 January gives 2.
      int expected = std::max(1, SundaysUpTo(d));
      ASSERT_EQ(calendar::CurrentSunday, expected) << ShortDate(d);
    }
  }
}

TEST(CalendarTest, WorkedYears) {
  struct Case {
    int year;  // 1989: 1 January a Sunday; 1990: a Monday, not a leap year; 1992: a Wednesday, a leap year
    int firstSundayDay;
    int last[4];
  };
  // The quarter ends follow from the first Sunday. In 1990 it is 7 January, and 11 weeks later is
  // 25 March, the last Sunday of that March, so quarter 1 ends with Sunday 12. In 1989 it is 1
  // January, and 12 weeks later is 26 March, so it ends with Sunday 13.
  for (Case c : {Case{1989, 1, {13, 26, 39, 53}}, Case{1990, 7, {12, 25, 39, 52}}, Case{1992, 5, {13, 26, 39, 52}}}) {
    SCOPED_TRACE(c.year);
    ComputeOn(c.year, 3, 1);
    EXPECT_EQ(calendar::FirstSunday, calendar::DayCountOf(c.year, 1, c.firstSundayDay));
    for (int q = 1; q <= 4; ++q) {
      EXPECT_EQ(calendar::QuarterLastSunday(q), c.last[q - 1]);
      EXPECT_EQ(calendar::QuarterFirstSunday(q), q == 1 ? 1 : c.last[q - 2] + 1);
    }
  }
}

TEST(CalendarTest, EdgesOfTheYear) {
  ComputeOn(1989, 1, 1);  // a Sunday
  EXPECT_EQ(calendar::FirstSunday, calendar::DayCountOf(1989, 1, 1));
  EXPECT_EQ(calendar::CurrentSunday, 1);
  EXPECT_EQ(calendar::QuarterLastSunday(4), 53);
  // A year of 53 Sundays makes the last quarter longer: Sundays 40 to 53 are 14 weeks.
  EXPECT_EQ(calendar::QuarterWeeks(4), 14);

  ComputeOn(1990, 12, 31);  // a Monday, after Sunday 52 on 30 December
  EXPECT_EQ(calendar::CurrentSunday, 52);

  struct Day { int day; int sunday; };
  for (Day d : {Day{1, 1}, Day{2, 1}, Day{6, 1}, Day{7, 1}, Day{13, 1}, Day{14, 2}}) {
    ComputeOn(1990, 1, d.day);
    EXPECT_EQ(calendar::CurrentSunday, d.sunday) << "January " << d.day << ", 1990";
  }
}

TEST(CalendarTest, QuarterSpansToDateEndAtTheCurrentSunday) {
  struct Case {
    int month, day;
    // Last is the smaller of the quarter's last Sunday and the Sundays to date. A quarter not yet
    // begun therefore has Last below First, as {13, 1} on 2 January, and a loop from First to Last
    // does nothing.
    int spans[4][2];  // first and last Sunday of each quarter
  };
  // 1990: quarters end on Sundays 12, 25, 39 and 52.
  const Case cases[] = {
      {1, 2, {{1, 1}, {13, 1}, {26, 1}, {40, 1}}},        // before Sunday 1, which counts as current
      {5, 20, {{1, 12}, {13, 20}, {26, 20}, {40, 20}}},   // Sunday 20: the second quarter under way
      {12, 31, {{1, 12}, {13, 25}, {26, 39}, {40, 52}}},  // the whole year
  };
  for (const Case& c : cases) {
    ComputeOn(1990, c.month, c.day);
    const calendar::QuarterSpans spans = calendar::QuarterSpansToDate();
    for (size_t q = 0; q < 4; ++q) {
      EXPECT_EQ(spans[q].First, c.spans[q][0]) << c.month << "/" << c.day << " quarter " << q + 1;
      EXPECT_EQ(spans[q].Last, c.spans[q][1]) << c.month << "/" << c.day << " quarter " << q + 1;
    }
  }
}

TEST(CalendarTest, SundayLabelText) {
  ComputeOn(1989, 7, 1);
  EXPECT_EQ(calendar::SundayLabel(10), "03/05/89, Sunday 10");
  EXPECT_EQ(calendar::SundayLabel(53), "12/31/89, Sunday 53");
  ComputeOn(1990, 7, 1);
  // The number is padded to two columns, which leaves two spaces before the 1 and keeps the label
  // at 8 + 9 + 2 = 19 characters.
  EXPECT_EQ(calendar::SundayLabel(1), "01/07/90, Sunday  1");
  EXPECT_EQ(calendar::SundayLabel(1).size(), 19u);
  // The Sundays after the last day number keep their own dates.
  ComputeOn(2079, 7, 1);
  // 31 December 2079 has day count 65743, which wraps to 207 in 16 bits. A label made from the
  // wrapped number would read 07/27/00, so the label must come from the uncut count.
  EXPECT_EQ(calendar::SundayLabel(53), "12/31/79, Sunday 53");
}

TEST(CalendarTest, TodayFromTheClock) {
  ComputeOn(1989, 12, 21);
  EXPECT_EQ(calendar::TodayYear, 1989);
  EXPECT_EQ(calendar::TodayMonth, 12);
  EXPECT_EQ(calendar::TodayDay, 21);
  EXPECT_EQ(calendar::TodayText, "Thursday December 21, 1989");
}

TEST(CalendarTest, TheRecordsYearAcrossTheTurnInBothDirections) {
  struct Case {
    int Y, M, D;      // today
    int RecordsYear;
    // The two differ in a year still to come: its current Sunday is 1, but no Sunday counts to
    // date.
    int Current, ToDate;
    const char* Effective;
  };
  // 2026 has 52 Sundays (the last on 27 December), 2023 has 53 (the last on
  // 31 December); 3 January 2027 is Sunday 1 of 2027.
  const Case cases[] = {
      {2026, 12, 27, 2026, 52, 52, "Sunday December 27, 2026"},
      {2026, 12, 31, 2026, 52, 52, "Thursday December 31, 2026"},
      {2027, 1, 1, 2026, 52, 52, "Sunday December 27, 2026"},
      {2027, 1, 3, 2026, 52, 52, "Sunday December 27, 2026"},
      {2027, 1, 10, 2026, 52, 52, "Sunday December 27, 2026"},
      {2027, 1, 10, 2027, 2, 2, "Sunday January 10, 2027"},
      {2027, 1, 1, 2027, 1, 1, "Friday January 1, 2027"},
      {2024, 1, 5, 2023, 53, 53, "Sunday December 31, 2023"},
      // Records of a year still to come: nothing counts yet.
      {2026, 12, 27, 2027, 1, 0, "Sunday December 27, 2026"},
      {2026, 12, 31, 2027, 1, 0, "Thursday December 31, 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear));
    ComputeOn(c.Y, c.M, c.D);
    calendar::SetRecordsYear(static_cast<uint16_t>(c.RecordsYear));
    EXPECT_EQ(calendar::RecordsYear, c.RecordsYear);
    EXPECT_EQ(calendar::RecordsYearIsNotToday(), c.RecordsYear != c.Y);
    EXPECT_EQ(calendar::CurrentSunday, c.Current);
    EXPECT_EQ(calendar::SundaysToDate, c.ToDate);
    EXPECT_EQ(calendar::EffectiveText, c.Effective);
    EXPECT_EQ(calendar::TodayYear, c.Y) << "today stays today";
    const calendar::QuarterSpans spans = calendar::QuarterSpansToDate();
    EXPECT_EQ(spans[0].First, 1);
    // In 2026 the first quarter ends with Sunday 13, so 52 Sundays to date give Last 13. With none
    // to date, Last is 0, below First.
    EXPECT_EQ(spans[0].Last, std::min(c.ToDate, static_cast<int>(calendar::QuarterLastSunday(1))));
    EXPECT_EQ(spans[3].Last >= spans[3].First, c.ToDate >= calendar::QuarterFirstSunday(4));
  }
  // A kept year is complete whatever the clock says.
  ComputeOn(2026, 12, 22);
  // On 22 December 2026 the clock alone would give Sunday 51. The complete flag counts Sunday 52
  // as well, although 27 December is still ahead.
  calendar::SetRecordsYear(2026, true);
  EXPECT_EQ(calendar::SundaysToDate, 52);
  EXPECT_EQ(calendar::EffectiveText, "Sunday December 27, 2026");

  // The Sundays are those of the records' year, not of today's.
  ComputeOn(2027, 1, 10);
  calendar::SetRecordsYear(2026);
  // The same number names another date in another year: Sunday 50 of 2027 would be 12 December.
  EXPECT_EQ(calendar::SundayLabel(50), "12/13/26, Sunday 50");
  EXPECT_EQ(calendar::QuarterLastSunday(4), 52);
}

TEST(CalendarTest, ANewYearIsForTheYearOfTheNextSunday) {
  struct Case {
    int Y, M, D, Year;
  };
  const Case cases[] = {
      {2026, 12, 20, 2026},  // a Sunday: the next is 27 December
      {2026, 12, 26, 2026},  // Saturday before Sunday 52
      {2026, 12, 27, 2027},  // Sunday 52 itself: the next Sunday is 3 January
      {2026, 12, 28, 2027},
      {2026, 12, 31, 2027},
      {2027, 1, 1, 2027},
      {2027, 1, 4, 2027},
      {2023, 12, 25, 2023},  // Sunday 53 of 2023 is still to come
      {2023, 12, 31, 2024},
  };
  // The function takes its date as arguments, so the clock is not set here. The next Sunday lies
  // strictly after the day: 27 December 2026, itself a Sunday, leads to 3 January 2027.
  for (const Case& c : cases)
    EXPECT_EQ(calendar::YearOfSundayAfter(c.Y, c.M, c.D), c.Year) << c.M << "/" << c.D << "/" << c.Y;
}

}  // namespace
