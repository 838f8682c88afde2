// The columns of a file to import, found by their header: the names
// tithora-export writes, the other spellings spreadsheets and online giving
// processors use ("Last Name", "Surname", "Envelope", "Zip Code",
// "Gift Date"...), letter case, blanks and punctuation aside, and the
// headers a user names with --column 'Header=field'.  A column of no field
// is passed over, and told in the summary.
//
// The export's Sunday columns ("General Fund 2026-01-04", "Building Fund
// Sunday 53" in a year of 52 Sundays) carry the gift of that Sunday of the
// records' year; a date that is no Sunday of it is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace importer {

enum class Field {
  Ignored,
  Envelope,
  LastName,
  FirstName,
  Street,
  City,
  State,
  Zip,
  GeneralPledge,
  BuildingPledge,
  ToDate,            // the export's figures to date, made from the gifts
  GeneralOfSunday,   // the export's gift of one Sunday
  BuildingOfSunday,
  General,           // a gift row's amounts
  Building,
  Fund,
  Amount,
  Date,
  Sunday,
};

struct Column {
  Field Kind = Field::Ignored;
  int Sunday = 0;  // of GeneralOfSunday and BuildingOfSunday
  std::string Header;
};

// A field by the name --column gives it ("envelope", "last-name", ...,
// "ignore"); none for another name.
std::optional<Field> FieldNamed(std::string_view name);
// The names FieldNamed takes, for the words of a refusal.
std::string FieldNames();

// The column of each header.  False, with the reasons in problems, when a
// field has two columns or a Sunday column names no Sunday of the year.
bool FindColumns(const std::vector<std::string>& header, const std::vector<std::pair<std::string, std::string>>& named,
                 std::vector<Column>& columns, std::vector<std::string>& problems);

}  // namespace importer
