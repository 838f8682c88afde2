// The accounts as CSV: a header row, then one row per account of the data
// file in envelope-number order (the order of the number index, by
// NumberKey; accounts of one key by record number), deleted records left
// out.
//
// Columns: Envelope Number, Last Name, First Name, Street, City, State,
// Zip; the General Fund and Building Fund pledges; the gifts of each fund to
// date (the total contributions of the account's statement); then the 53
// General Fund gifts and the 53 Building Fund gifts, each column named by
// its fund and its Sunday's date.  In a year of 52 Sundays the 53rd column
// of each fund is named by its number alone and left empty.  Lines end with
// CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace exporter {

// Hands the CSV of the open data file (OpenAccountData) to write in pieces,
// in order, by the calendar values of the last calendar::ComputeCalendar.
// Every record is read once for its key before anything is handed to
// write, then once more for its row; the rows are held until they are
// sorted only when the accounts do not lie in envelope-number order.
void WriteAccountsCsv(const std::function<void(std::string_view)>& write);

// The whole CSV as one text.
std::string AccountsCsv();

}  // namespace exporter
