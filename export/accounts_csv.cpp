// One CSV row per account, in envelope-number order.
#include "export/accounts_csv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "export/csv_text.h"
#include "export/year_columns.h"
#include "store/current_account.h"
#include "store/data_file.h"

namespace exporter {
namespace {

constexpr char kLineEnd[] = "\r\n";

// The General Fund first, as every screen and report shows it.
constexpr const char* kFundNames[] = {"General Fund", "Building Fund"};

std::string HeaderRow() {
  std::string row = "Envelope Number,Last Name,First Name,Street,City,State,Zip";
  for (const char* fund : kFundNames) row += std::string(",") + fund + " Pledge";
  for (const char* fund : kFundNames) row += std::string(",") + fund + " To Date";
  int sundays = SundaysOfYear();
  for (const char* fund : kFundNames) {
    for (int s = 1; s <= store::kLastSunday; ++s) {
      row += ',';
      AppendPlainField(row, std::string(fund) + " " + (s <= sundays ? SundayDate(s) : "Sunday " + std::to_string(s)));
    }
  }
  return row + kLineEnd;
}

// The longest row there can be.
constexpr size_t kMaxRow =
    MaxTextField(store::kEnvelopeNumberRoom) + MaxTextField(store::kLastNameRoom) + MaxTextField(store::kFirstNameRoom) +
    MaxTextField(store::kStreetRoom) + MaxTextField(store::kCityRoom) + MaxTextField(store::kStateRoom) +
    MaxTextField(store::kZipRoom) + (4 + 2 * store::kLastSunday) * kMaxMoneyField + 7 + 4 + 2 * store::kLastSunday + 2;

// The rows of all accounts, one after the other: a block that grows by
// doubling, written into directly (the row is the export's inner loop).
struct RowText {
  std::unique_ptr<char[]> Bytes;
  size_t Size = 0;
  size_t Capacity = 0;

  // Room for one more row.
  char* Room() {
    if (Capacity - Size < kMaxRow) {
      size_t capacity = std::max(2 * Capacity, Size + 64 * kMaxRow);
      auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
      if (Size > 0) std::memcpy(bytes.get(), Bytes.get(), Size);
      Bytes = std::move(bytes);
      Capacity = capacity;
    }
    return Bytes.get() + Size;
  }
};

// One account as its row takes it: the record's bytes, with its texts, and
// its funds decoded as far as the year's last Sunday, General Fund first.
struct RowSource {
  store::AccountBytes Bytes;
  std::array<store::FundRun, 2> Funds{};
};

// Reads record r; false when it holds no account (a freed record holds
// its free-list link in the status, never 0).
bool ReadRowSource(int32_t r, int sundays, RowSource& source) {
  store::GetRec(store::AccountDataFile, r, source.Bytes);
  if (store::DecodeRecordStatus(source.Bytes) != 0) return false;
  store::DecodeFundRun(source.Bytes, store::kGeneralFundOffset, source.Funds[0], sundays);
  store::DecodeFundRun(source.Bytes, store::kBuildingFundOffset, source.Funds[1], sundays);
  return true;
}

// Writes the row at p; returns its end.
char* PutRow(char* p, const RowSource& source, const store::AccountTextViews& texts, int sundays,
             const QuartersToDate& quarters) {
  for (std::string_view text : texts) {
    p = PutTextField(p, text);
    *p++ = ',';
  }
  for (const store::FundRun& fund : source.Funds) {
    p = PutMoney(p, store::Pledge(fund));
    *p++ = ',';
  }
  for (const store::FundRun& fund : source.Funds) {
    p = PutMoney(p, GiftsToDate(fund, quarters));
    *p++ = ',';
  }
  for (const store::FundRun& fund : source.Funds) {
    for (int s = 1; s <= sundays; ++s) {
      p = PutMoney(p, store::Gift(fund, s));
      *p++ = ',';
    }
    // The 53rd column of a year of 52 Sundays.
    for (int s = sundays + 1; s <= store::kLastSunday; ++s) *p++ = ',';
  }
  --p;  // no comma after the last field
  *p++ = '\r';
  *p++ = '\n';
  return p;
}

// A row's place in the text, and its place in the number index's order:
// by NumberKey (4 characters compared as unsigned bytes, so that packed
// big-endian they compare as numbers), then by record number.
struct RowPlace {
  uint32_t Key;
  int32_t Record;
  size_t Begin;
  size_t Length;
  bool operator<(const RowPlace& other) const {
    return Key != other.Key ? Key < other.Key : Record < other.Record;
  }
};

uint32_t PackedNumberKey(std::string_view envelopeNumber) {
  uint32_t packed = 0;
  for (char c : store::MakeKey(envelopeNumber, store::kNumberKeyKind)) packed = packed << 8 | static_cast<uint8_t>(c);
  return packed;
}

constexpr size_t kWriteChunk = 1 << 18;

}  // namespace

void WriteAccountsCsv(const std::function<void(std::string_view)>& write) {
  int sundays = SundaysOfYear();
  RowText rows;
  std::vector<RowPlace> places;
  // Rows are some 700 bytes; memory reserved is taken only as it is written.
  rows.Capacity = static_cast<size_t>(store::FileRecordCount(store::AccountDataFile)) * 1024 + kMaxRow;
  rows.Bytes = std::make_unique_for_overwrite<char[]>(rows.Capacity);
  const QuartersToDate quarters = ComputeQuartersToDate();
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  RowSource source;
  for (int32_t r = 1; r < records; ++r) {
    if (!ReadRowSource(r, sundays, source)) continue;
    const store::AccountTextViews texts = store::DecodeAccountTexts(source.Bytes);
    char* begin = rows.Room();
    size_t length = static_cast<size_t>(PutRow(begin, source, texts, sundays, quarters) - begin);
    places.push_back({PackedNumberKey(texts[0]), r, rows.Size, length});
    rows.Size += length;
  }

  write(HeaderRow());
  // Accounts are mostly added in envelope-number order, and then the rows
  // go out as they stand.
  if (std::is_sorted(places.begin(), places.end())) {
    write(std::string_view(rows.Bytes.get(), rows.Size));
    return;
  }
  std::sort(places.begin(), places.end());
  std::string chunk;
  chunk.reserve(kWriteChunk + kMaxRow);
  for (const RowPlace& place : places) {
    chunk.append(rows.Bytes.get() + place.Begin, place.Length);
    if (chunk.size() >= kWriteChunk) {
      write(chunk);
      chunk.clear();
    }
  }
  write(chunk);
}

std::string AccountsCsv() {
  std::string csv;
  WriteAccountsCsv([&csv](std::string_view piece) { csv += piece; });
  return csv;
}

}  // namespace exporter
