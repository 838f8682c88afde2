// The texts of one CSV field turned into what an account holds: an amount
// in any of the forms a spreadsheet writes, a name in the PC character set
// (code page 437) as a typed name is kept, a date, and the Sunday a date
// belongs to.  Each returns false with the reason in words, for the line
// that names the bad field.
#pragma once

#include <string>
#include <string_view>

namespace importer {

// "1234.5", "1,234.50", "$1,234.50", "-12.00", "(12.00)" (negative), with
// blanks around; with decimalComma "12,50", "1.234,50" and "1 234,50".
// Digit groups must be of three; the number itself is read as a typed
// amount is (figures::ParseAmount), so nothing beyond what the record can
// hold is taken.  The empty text is 0.
bool ReadAmount(std::string_view text, bool decimalComma, double& value, std::string& why);

// A UTF-8 text in code page 437, at most room characters.  A leading
// apostrophe that the export put in front of what a spreadsheet would run
// as a formula is dropped.  A letter the PC character set lacks, a control
// character or a text too long is refused.
bool ReadName(std::string_view text, size_t room, std::string& cp437, std::string& why);

enum class DateForm { Iso, Us };

// A date as YYYY-MM-DD (Iso) or MM/DD/YYYY (Us, one-digit month and day
// too); a time of day after a blank is passed over.
bool ReadDate(std::string_view text, DateForm form, int& year, int& month, int& day, std::string& why);

// The Sunday (1..53) of a date's week in the records' year of the calendar:
// the Sunday on or before it; the days before the first Sunday belong to
// Sunday 1.  A date of another year is refused: a gift counts in the year
// it was given.
bool SundayOfDate(int year, int month, int day, int& sunday, std::string& why);

// A Sunday's number, 1 to the last Sunday of the records' year.
bool ReadSundayNumber(std::string_view text, int& sunday, std::string& why);

// The number of Sundays of the records' year, 52 or 53, and the date of
// Sunday n as YYYY-MM-DD.
int SundaysOfRecordsYear();
std::string SundayIsoDate(int n);

}  // namespace importer
