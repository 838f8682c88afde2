/*
 * Checks that texts of CSV fields become the right amounts, names, dates and Sundays, and that
 * refused texts give a reason. Most checks run over tables of cases, where a row gives the text,
 * the settings and the expected result or refusal. One test instead compares ReadAmount with
 * figures::ParseAmount on random amounts, bit for bit. The Sunday checks depend on the calendar's
 * records' year, which is shared state, so it is set before each group of expectations that relies
 * on it.
 */
#include "import/field_texts.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "calendar/calendar.h"
#include "figures/amount_text.h"
#include "installation/installation_test_support.h"

namespace importer {
namespace {

TEST(FieldTexts, AmountsInTheFormsSpreadsheetsWriteThem) {
  struct Case {
    const char* Text;
    bool DecimalComma;
    bool Read;
    double Value;
  };
  const Case cases[] = {
      {"1234.5", false, true, 1234.5},       {"1,234.50", false, true, 1234.5},
      {"$1,234.50", false, true, 1234.5},    {" -12.00 ", false, true, -12},
      {"(12.00)", false, true, -12},         {"($1,000.25)", false, true, -1000.25},
      {"-$3.10", false, true, -3.1},         {"$-3.10", false, true, -3.1},
      {"", false, true, 0},                  {"1,234,567.89", false, true, 1234567.89},
      {"12,50", true, true, 12.5},           {"1.234,50", true, true, 1234.5},
      {"1 234,50", true, true, 1234.5},      {"12,50", false, false, 0},
      {"1,23.00", false, false, 0},          {",123", false, false, 0},
      {"12.5.0", false, false, 0},           {"ten", false, false, 0},
      {"1.234,50", false, false, 0},         {"1e39", false, false, 0},
      {"9999999999999999999999999999999999999999", false, false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -999, so an accepted text whose value was never written would fail the
    // comparison below.
    double value = -999;
    std::string why;
    EXPECT_EQ(ReadAmount(c.Text, c.DecimalComma, value, why), c.Read) << c.Text;
    if (c.Read) {
      EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
    } else {
      EXPECT_FALSE(why.empty()) << c.Text;
    }
  }
  std::string why;
  double value;
  // The table asks only for some reason, so the wording for a number that is too large, and not
  // malformed, is checked here on its own.
  ReadAmount("9999999999999999999999999999999999999999", false, value, why);
  EXPECT_EQ(why, "is more than an amount of the records can hold");
}

// The short way for plain amounts gives the very double the reading of a
// typed amount gives.
TEST(FieldTexts, PlainAmountsReadAsTypedAmountsRead) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int64_t> cents(-100'000'000'00, 100'000'000'00);
  for (int i = 0; i < 20000; ++i) {
    const double amount = static_cast<double>(cents(random)) / 100;
    // Each round tries three texts: an amount with two decimals, its first five characters, which
    // may break off anywhere in the number, and another whole number with one decimal.
    for (const std::string& text : {figures::TwoDecimalText(amount), figures::TwoDecimalText(amount).substr(0, 5),
                                    std::to_string(cents(random) / 10) + "." + std::to_string(i % 10)}) {
      // The two values start apart, so readings that wrote nothing would not pass as equal.
      double typed = 0, read = 1;
      std::string why;
      ASSERT_EQ(figures::ParseAmount(text, typed), ReadAmount(text, false, read, why)) << text;
      // Comparing the bits also tells 0 from -0 and one double from its nearest neighbour, which a
      // comparison with tolerance would let through.
      ASSERT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(typed)) << text;
    }
  }
}

// The cases cover letters that take another byte in code page 437, the apostrophe with and without
// a formula character behind it, and the three ways a name is refused.
TEST(FieldTexts, NamesInThePcCharacterSet) {
  struct Case {
    const char* Text;
    size_t Room;
    const char* Cp437;  // nullptr: refused with Why
    const char* Why;
  };
  const Case cases[] = {
      {"M\xC3\xBCller", 15, "M\x81ller", ""},
      {"Ren\xC3\xA9", 15, "Ren\x82", ""},
      {"'=HYPERLINK(\"x\")", 20, "=HYPERLINK(\"x\")", ""},  // the export's apostrophe goes
      {"'Brien", 15, "'Brien", ""},
      {"Wa\xC5\x82\xC4\x99sa", 15, nullptr, "holds the letter \xC5\x82, which the PC character set has not"},
      {"Smith\tJr", 15, nullptr, "holds a control character (a tab or a line break)"},
      {"ABCDE", 4, nullptr, "is longer than the 4 characters the account holds"},
  };
  for (const Case& c : cases) {
    std::string cp437, why;
    const bool read = ReadName(c.Text, c.Room, cp437, why);
    EXPECT_EQ(read, c.Cp437 != nullptr) << c.Text;
    if (c.Cp437 != nullptr) {
      EXPECT_EQ(cp437, c.Cp437);
    }
    // The reason is compared for accepted names too, so ReadName must leave it empty on success.
    EXPECT_EQ(why, c.Why) << c.Text;
  }
}

// 2026 begins on a Thursday (its first Sunday is 4 January) and has 52
// Sundays; 2023 begins on a Sunday and has 53.
TEST(FieldTexts, ADateGoesToTheSundayOnOrBeforeItInItsOwnYearAlone) {
  struct Case {
    int RecordsYear;
    const char* Date;
    DateForm Form;
    int Sunday;  // 0: refused
  };
  const Case cases[] = {
      {2026, "2026-01-01", DateForm::Iso, 1},  {2026, "2026-01-03", DateForm::Iso, 1},
      {2026, "2026-01-04", DateForm::Iso, 1},  {2026, "2026-01-10", DateForm::Iso, 1},
      {2026, "2026-01-11", DateForm::Iso, 2},  {2026, "2026-12-31", DateForm::Iso, 52},
      {2026, "2025-12-31", DateForm::Iso, 0},  {2026, "2027-01-01", DateForm::Iso, 0},
      {2026, "1/4/2026", DateForm::Us, 1},     {2026, "12/27/2026 10:15 AM", DateForm::Us, 52},
      {2026, "2026-03-05T08:00:00", DateForm::Iso, 9},
      {2023, "2023-01-01", DateForm::Iso, 1},  {2023, "2023-01-07", DateForm::Iso, 1},
      {2023, "2023-01-08", DateForm::Iso, 2},  {2023, "2023-12-30", DateForm::Iso, 52},
      {2023, "2023-12-31", DateForm::Iso, 53}, {2023, "2024-01-01", DateForm::Iso, 0},
      {2023, "2022-12-31", DateForm::Iso, 0},
  };
  for (const Case& c : cases) {
    installation::testing::SetToday(2027, 1, 4);
    // SundayOfDate takes the year from the calendar and not from an argument, so the year of the
    // case must be set before the call.
    calendar::SetRecordsYear(static_cast<uint16_t>(c.RecordsYear));
    int year = 0, month = 0, day = 0, sunday = 0;
    std::string why;
    // Even the dates of another year must be readable here; their refusal has to come from
    // SundayOfDate.
    ASSERT_TRUE(ReadDate(c.Date, c.Form, year, month, day, why)) << c.Date << ": " << why;
    EXPECT_EQ(SundayOfDate(year, month, day, sunday, why), c.Sunday != 0) << c.Date;
    if (c.Sunday != 0) {
      EXPECT_EQ(sunday, c.Sunday) << c.Date;
    } else {
      EXPECT_EQ(why, "is a day of " + std::to_string(year) + ", and the records are of " + std::to_string(c.RecordsYear));
    }
  }
  calendar::SetRecordsYear(2023);
  EXPECT_EQ(SundaysOfRecordsYear(), 53);
  EXPECT_EQ(SundayIsoDate(53), "2023-12-31");
  int sunday = 0;
  std::string why;
  EXPECT_TRUE(ReadSundayNumber("53", sunday, why));
  calendar::SetRecordsYear(2026);
  // The text accepted two lines above is refused now that the records' year has 52 Sundays.
  EXPECT_FALSE(ReadSundayNumber("53", sunday, why));
  EXPECT_EQ(why, "is no Sunday of 2026 (1 to 52)");
  int year, month, day;
  // This date has the right form but no such day exists. The next one has no hyphen, so its whole
  // text lands in the year part and is too long for a year.
  EXPECT_FALSE(ReadDate("2026-02-30", DateForm::Iso, year, month, day, why));
  EXPECT_FALSE(ReadDate("01/04/2026", DateForm::Iso, year, month, day, why));
}

}  // namespace
}  // namespace importer
