// The texts of the CSV files of the export: fields quoted as RFC 4180 asks,
// the program's character set (code page 437) turned into UTF-8, and money
// with two decimals.
//
// A text field that begins with "=", "+", "-", "@", a tab or a carriage
// return gets an apostrophe in front, so that a spreadsheet shows it as
// text instead of running it as a formula; amounts are numbers and are
// never changed.
#pragma once

#include <string>
#include <string_view>

namespace exporter {

// The UTF-8 form of a text in code page 437.
std::string Utf8FromCp437(std::string_view text);

// The most a field can take: an amount (a Real6 stays below 1.7e38, 39
// digits before the point), and a text of n characters.
constexpr size_t kMaxMoneyField = 48;
constexpr size_t MaxTextField(size_t characters) { return 3 * characters + 3; }

// The same fields written at out, for rows built in a buffer; each returns
// the end of what it wrote.
char* PutTextField(char* out, std::string_view cp437Text);
char* PutMoney(char* out, double amount);

// Appends a text field (in code page 437) to a row: in UTF-8, between
// quotes when it holds a comma, a quote or a line break, quotes doubled.
void AppendTextField(std::string& row, std::string_view cp437Text);

// Appends the field of a text that is already UTF-8 and of the export's own
// (a column name, a date), quoted when it needs to be.
void AppendPlainField(std::string& row, std::string_view text);

// Appends an amount as kit::TwoDecimalText writes it ("12.50", "-3.00",
// halves away from zero), by a short way for the whole cents that nearly
// every amount is.
void AppendMoney(std::string& row, double amount);

}  // namespace exporter
