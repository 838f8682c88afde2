// Headers to fields.
#include "import/columns.h"

#include <cctype>

#include "import/field_texts.h"

namespace importer {
namespace {

// One header spelling and the field it stands for. FindColumns compares Name with the result of
// Normalized by ==, so an entry holding a capital, a blank or a hyphen could not match.
struct Spelling {
  const char* Name;  // as Normalized gives it
  Field Kind;
};

// Several spellings may lead to one field. A file that holds two of them, say "Street" and
// "Address", is refused by FindColumns as having two columns of one field.
constexpr Spelling kSpellings[] = {
    {"envelopenumber", Field::Envelope}, {"envelope", Field::Envelope}, {"envelopeno", Field::Envelope},
    {"envno", Field::Envelope}, {"env", Field::Envelope}, {"envelopeid", Field::Envelope},
    {"lastname", Field::LastName}, {"last", Field::LastName}, {"surname", Field::LastName},
    {"familyname", Field::LastName}, {"firstname", Field::FirstName}, {"first", Field::FirstName},
    {"givenname", Field::FirstName}, {"street", Field::Street}, {"address", Field::Street},
    {"streetaddress", Field::Street}, {"address1", Field::Street}, {"addressline1", Field::Street},
    {"city", Field::City}, {"town", Field::City}, {"state", Field::State}, {"province", Field::State},
    {"zip", Field::Zip}, {"zipcode", Field::Zip}, {"postalcode", Field::Zip}, {"postcode", Field::Zip},
    {"generalfundpledge", Field::GeneralPledge}, {"generalpledge", Field::GeneralPledge},
    {"buildingfundpledge", Field::BuildingPledge}, {"buildingpledge", Field::BuildingPledge},
    {"generalfundtodate", Field::ToDate}, {"buildingfundtodate", Field::ToDate},
    {"general", Field::General}, {"generalfund", Field::General}, {"building", Field::Building},
    {"buildingfund", Field::Building}, {"fund", Field::Fund}, {"fundname", Field::Fund},
    {"designation", Field::Fund}, {"amount", Field::Amount}, {"giftamount", Field::Amount},
    {"donationamount", Field::Amount}, {"date", Field::Date}, {"giftdate", Field::Date},
    {"donationdate", Field::Date}, {"transactiondate", Field::Date}, {"sunday", Field::Sunday},
    {"sundaynumber", Field::Sunday},
};

struct FieldName {
  const char* Name;
  Field Kind;
};

// FieldNamed evens out letter case but keeps punctuation, so "Last-Name" is found here and "last
// name" is not. ToDate, GeneralOfSunday and BuildingOfSunday have no entry, so --column cannot
// choose them.
constexpr FieldName kFieldNames[] = {
    {"envelope", Field::Envelope}, {"last-name", Field::LastName}, {"first-name", Field::FirstName},
    {"street", Field::Street}, {"city", Field::City}, {"state", Field::State}, {"zip", Field::Zip},
    {"general-pledge", Field::GeneralPledge}, {"building-pledge", Field::BuildingPledge},
    {"general", Field::General}, {"building", Field::Building}, {"fund", Field::Fund}, {"amount", Field::Amount},
    {"date", Field::Date}, {"sunday", Field::Sunday}, {"ignore", Field::Ignored},
};

// Letters in lower case and digits alone.
std::string Normalized(std::string_view text) {
  std::string out;
  // The casts are needed because std::isalnum and std::tolower are undefined for a negative char,
  // which a byte of a UTF-8 letter can be.
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "General Fund 2026-01-04" or "Building Fund Sunday 53": the fund and the
// Sunday, or false when the header is of no Sunday column.  A Sunday column
// whose date is no Sunday of the records' year gives a problem.
bool SundayColumn(std::string_view header, Column& column, std::string& problem) {
  // Normalized would not do here: it drops the blanks and hyphens that the prefix and the date are
  // recognised by.
  const std::string lower = Lower(header);
  std::string rest;
  for (const auto& [prefix, kind] : {std::pair{"general fund ", Field::GeneralOfSunday},
                                     std::pair{"building fund ", Field::BuildingOfSunday}}) {
    if (lower.rfind(prefix, 0) == 0) {
      column.Kind = kind;
      rest = lower.substr(std::string_view(prefix).size());
    }
  }
  // Kind doubles as the sign that a prefix matched, so the caller must pass a column whose Kind is
  // still Ignored.
  if (column.Kind == Field::Ignored) return false;
  std::string why;
  if (rest.rfind("sunday ", 0) == 0) {
    if (rest == "sunday 53") {
      column.Sunday = 53;
      return true;
    }
  } else {
    int year = 0, month = 0, day = 0;
    if (ReadDate(rest, DateForm::Iso, year, month, day, why)) {
      int sunday = 0;
      if (!SundayOfDate(year, month, day, sunday, why)) {
        problem = "the column \"" + std::string(header) + "\" " + why;
        return true;
      }
      // SundayOfDate turns a weekday into the Sunday before it, so that Sunday is written back as
      // a date and compared: 2026-01-06 gives Sunday 1, which is 2026-01-04 and no match.
      if (SundayIsoDate(sunday) == rest.substr(0, 10)) {
        column.Sunday = sunday;
        return true;
      }
    }
  }
  // The loop above set Kind on the prefix alone, so it is taken back for a header such as "General
  // Fund Notes".
  column.Kind = Field::Ignored;
  return false;
}

}  // namespace

std::optional<Field> FieldNamed(std::string_view name) {
  for (const FieldName& field : kFieldNames)
    if (Lower(name) == field.Name) return field.Kind;
  return std::nullopt;
}

std::string FieldNames() {
  std::string names;
  for (const FieldName& field : kFieldNames) names += (names.empty() ? "" : ", ") + std::string(field.Name);
  return names;
}

// Each header is tried against the user's --column names, then kSpellings, then the Sunday
// columns, and the first kind of match wins. The result keeps the order of the header, one Column
// for each text, ignored ones included.
bool FindColumns(const std::vector<std::string>& header, const std::vector<std::pair<std::string, std::string>>& named,
                 std::vector<Column>& columns, std::vector<std::string>& problems) {
  columns.clear();
  // The caller's list may already hold problems, so success is judged by whether it grew.
  const size_t problemsBefore = problems.size();
  for (const std::string& text : header) {
    Column column;
    column.Header = text;
    bool found = false;
    for (const auto& [namedHeader, fieldName] : named) {
      if (Normalized(namedHeader) == Normalized(text)) {
        // The field name must have been checked beforehand, as ParseArguments does, because an
        // empty optional is dereferenced otherwise. When two --column options name the same
        // header, the later one wins.
        column.Kind = *FieldNamed(fieldName);
        found = true;
      }
    }
    for (const Spelling& spelling : kSpellings) {
      if (!found && Normalized(text) == spelling.Name) {
        column.Kind = spelling.Kind;
        found = true;
      }
    }
    std::string problem;
    if (!found && SundayColumn(text, column, problem) && !problem.empty()) problems.push_back(problem);
    columns.push_back(column);
  }
  // One column for each field; the Sunday columns one for each Sunday.
  for (size_t i = 0; i < columns.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const Column& a = columns[j];
      const Column& b = columns[i];
      // Sunday is 0 for ordinary fields, so one comparison serves them and the Sunday columns
      // alike. The break reports each column once, against its earliest double: three "Amount"
      // columns give two problems.
      if (a.Kind == b.Kind && a.Sunday == b.Sunday && a.Kind != Field::Ignored && a.Kind != Field::ToDate) {
        problems.push_back("the columns \"" + a.Header + "\" and \"" + b.Header +
                           "\" are of one field: name the one to take with --column 'HEADER=ignore'");
        break;
      }
    }
  }
  for (const auto& [namedHeader, fieldName] : named) {
    bool present = false;
    for (const std::string& text : header) present = present || Normalized(text) == Normalized(namedHeader);
    if (!present) problems.push_back("--column names \"" + namedHeader + "\", which the header has not");
  }
  return problems.size() == problemsBefore;
}

}  // namespace importer
