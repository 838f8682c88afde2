// One CSV row per account, in envelope-number order.
#include "export/accounts_csv.h"

#include <algorithm>
#include <vector>

#include "export/csv_text.h"
#include "export/year_columns.h"
#include "store/data_file.h"

namespace exporter {
namespace {

constexpr char kLineEnd[] = "\r\n";

struct Fund {
  const char* Name;
  const store::FundRun& (*Of)(const store::AccountRecord&);
};

const store::FundRun& GeneralOf(const store::AccountRecord& a) { return a.GeneralFund; }
const store::FundRun& BuildingOf(const store::AccountRecord& a) { return a.BuildingFund; }

// The General Fund first, as every screen and report shows it.
constexpr Fund kFunds[] = {{"General Fund", GeneralOf}, {"Building Fund", BuildingOf}};

std::string HeaderRow() {
  std::string row = "Envelope Number,Last Name,First Name,Street,City,State,Zip";
  for (const Fund& fund : kFunds) row += std::string(",") + fund.Name + " Pledge";
  for (const Fund& fund : kFunds) row += std::string(",") + fund.Name + " To Date";
  int sundays = SundaysOfYear();
  for (const Fund& fund : kFunds) {
    for (int s = 1; s <= store::kLastSunday; ++s) {
      row += ',';
      AppendPlainField(row, std::string(fund.Name) + " " +
                                (s <= sundays ? SundayDate(s) : "Sunday " + std::to_string(s)));
    }
  }
  return row + kLineEnd;
}

// The longest row there can be.
constexpr size_t kMaxRow =
    MaxTextField(store::kEnvelopeNumberRoom) + MaxTextField(store::kLastNameRoom) + MaxTextField(store::kFirstNameRoom) +
    MaxTextField(store::kStreetRoom) + MaxTextField(store::kCityRoom) + MaxTextField(store::kStateRoom) +
    MaxTextField(store::kZipRoom) + (4 + 2 * store::kLastSunday) * kMaxMoneyField + 7 + 4 + 2 * store::kLastSunday + 2;

// Built in a buffer on the stack and appended whole: the row is the export's
// inner loop.
void AppendRow(std::string& out, const store::AccountRecord& a, int sundays, int toDate) {
  char row[kMaxRow];
  char* p = row;
  for (const std::string* text : {&a.EnvelopeNumber, &a.LastName, &a.FirstName, &a.Street, &a.City, &a.State, &a.Zip}) {
    p = PutTextField(p, *text);
    *p++ = ',';
  }
  for (const Fund& fund : kFunds) {
    p = PutMoney(p, store::Pledge(fund.Of(a)));
    *p++ = ',';
  }
  for (const Fund& fund : kFunds) {
    double given = 0;
    for (int s = 1; s <= toDate; ++s) given += store::Gift(fund.Of(a), s);
    p = PutMoney(p, given);
    *p++ = ',';
  }
  for (const Fund& fund : kFunds) {
    for (int s = 1; s <= store::kLastSunday; ++s) {
      if (s <= sundays) p = PutMoney(p, store::Gift(fund.Of(a), s));
      *p++ = ',';
    }
  }
  --p;  // no comma after the last field
  *p++ = '\r';
  *p++ = '\n';
  out.append(row, static_cast<size_t>(p - row));
}

struct RowPlace {
  std::string Key;
  int32_t Record;
  size_t Begin;
  size_t Length;
};

}  // namespace

std::string AccountsCsv(AccountData& data) {
  int sundays = SundaysOfYear();
  int toDate = SundaysToDate();
  std::string rows;
  std::vector<RowPlace> places;
  // Room for rows of the usual length, so the text grows rarely.
  rows.reserve(static_cast<size_t>(store::FileRecordCount(data.File)) * 720);
  ForEachAccount(data, [&](int32_t record, const store::AccountRecord& account) {
    size_t begin = rows.size();
    AppendRow(rows, account, sundays, toDate);
    places.push_back({store::MakeKey(account.EnvelopeNumber, store::kNumberKeyKind), record, begin, rows.size() - begin});
  });
  std::sort(places.begin(), places.end(), [](const RowPlace& a, const RowPlace& b) {
    return a.Key != b.Key ? a.Key < b.Key : a.Record < b.Record;
  });
  std::string csv = HeaderRow();
  csv.reserve(csv.size() + rows.size());
  for (const RowPlace& place : places) csv.append(rows, place.Begin, place.Length);
  return csv;
}

}  // namespace exporter
