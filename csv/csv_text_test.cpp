/*
 * Holds the CSV field writers to known results: money fields must equal figures::TwoDecimalText
 * over chosen edge values and seeded random ones, and text fields must equal a table of expected
 * UTF-8 bytes for code page 437 input. Money goes through a small wrapper that appends to an empty
 * string, while text is written into a stack buffer and measured by the end pointer that comes
 * back.
 */
#include "csv/csv_text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "figures/amount_text.h"

namespace csv {
namespace {

std::string Money(double amount) {
  std::string text;
  AppendMoney(text, amount);
  return text;
}

TEST(CsvText, MoneyIsTheTwoDecimalTextOfTheReports) {
  for (double amount : {0.0, -0.0, 12.5, -3.0, 0.125, -0.125, 1.005, 0.004999, -0.004, 99999.995, 1e9, -1e9 - 0.5,
                        123456789.12, 0.01, -0.01, 1e15 + 0.25, 2.675, 1e-10, 1.7e38}) {
    EXPECT_EQ(Money(amount), figures::TwoDecimalText(amount)) << amount;
  }
  std::mt19937_64 random(19);
  // The bounds count cents, so they stand for ten million dollars either way; dividing by 100
  // gives the double nearest to a whole number of cents.
  std::uniform_int_distribution<int64_t> cents(-10'000'000'00, 10'000'000'00);
  std::uniform_real_distribution<double> anything(-2e9, 2e9);
  for (int i = 0; i < 20000; ++i) {
    double whole = static_cast<double>(cents(random)) / 100;
    ASSERT_EQ(Money(whole), figures::TwoDecimalText(whole)) << whole;
    // Dividing by 1 to 7 in turn leaves fractions far below a cent, so rounding is tested along
    // with the layout of the digits.
    double any = anything(random) / (i % 7 + 1);
    ASSERT_EQ(Money(any), figures::TwoDecimalText(any)) << any;
  }
}

TEST(CsvText, MoneyOfEveryLengthOfDollarsIsTheTwoDecimalTextOfTheReports) {
  // Each length of the dollars, on both sides of each power of ten, the
  // end of the short way for lengths (10,000.00) and of whole cents (a
  // billion), and halves of a cent near them.
  std::vector<double> amounts = {0.01, 0.09, 0.1, 0.5, 0.99, 9999.99, 10000, 10000.01, 9999.995, 9999.994999,
                                 999999999.99, 999999999.995, 999999999.999};
  // Powers of ten up to 1e9 are exact as doubles, so the loop runs ten times and takes in 1e9
  // itself.
  for (double power = 1; power <= 1e9; power *= 10)
    for (double amount : {power - 0.01, power, power + 0.01, power + 0.005, power - 0.005, power + 0.105})
      amounts.push_back(amount);
  for (double amount : amounts) {
    EXPECT_EQ(Money(amount), figures::TwoDecimalText(amount)) << amount;
    EXPECT_EQ(Money(-amount), figures::TwoDecimalText(-amount)) << -amount;
  }
}

TEST(CsvText, TextFieldsAreQuotedTurnedIntoUtf8WithoutControlCharactersAndNeverReadAsFormulas) {
  struct Case {
    std::string Cp437;
    std::string Field;
  };
  // A hex escape takes in every hex digit that follows it, so the letter after an escape such as
  // \x81 has to lie outside a to f.
  const Case cases[] = {
      {"Smith", "Smith"},
      {"Smith, Jr.", "\"Smith, Jr.\""},
      {"O\"Neil", "\"O\"\"Neil\""},
      // Control characters from a damaged or hostile file become blanks.
      {"two\r\nlines", "two  lines"},
      {"line\nfeed", "line feed"},
      {"\x1B[2JSmith\a", " [2JSmith "},
      {"Smi\x7Fth, Jr.", "\"Smi th, Jr.\""},
      {"\tname", "' name"},
      {"M\x81ller \x82t\x82 \x9c", "Müller été £"},
      {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},
      {"-5", "'-5"},
      {"@home", "'@home"},
      {"=a,b", "\"'=a,b\""},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char field[MaxTextField(20)];
    // The longest input here has 12 characters; one of more than 20 would need a larger buffer.
    EXPECT_EQ(std::string(field, PutTextField(field, c.Cp437)), c.Field) << c.Cp437;
  }
}

}  // namespace
}  // namespace csv
