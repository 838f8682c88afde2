// One CSV row per account, in envelope-number order.
#include "export/accounts_csv.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "csv/csv_text.h"
#include "export/year_columns.h"
#include "reports/statement.h"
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
      csv::AppendPlainField(row, std::string(fund) + " " + (s <= sundays ? SundayDate(s) : "Sunday " + std::to_string(s)));
    }
  }
  return row + kLineEnd;
}

// The longest row there can be.
constexpr size_t kMaxRow =
    csv::MaxTextField(store::kEnvelopeNumberRoom) + csv::MaxTextField(store::kLastNameRoom) + csv::MaxTextField(store::kFirstNameRoom) +
    csv::MaxTextField(store::kStreetRoom) + csv::MaxTextField(store::kCityRoom) + csv::MaxTextField(store::kStateRoom) +
    csv::MaxTextField(store::kZipRoom) + (4 + 2 * store::kLastSunday) * csv::kMaxMoneyField + 7 + 4 + 2 * store::kLastSunday + 2;

// A block of memory for many rows.  The system is asked to back it with
// large pages where it can: tens of megabytes taken 4 KB at a time cost
// as much as a good part of making the rows.
std::unique_ptr<char[]> NewRowBlock(size_t size) {
  auto bytes = std::make_unique_for_overwrite<char[]>(size);
  constexpr uintptr_t kPage = 4096;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes.get()) + kPage - 1) & ~(kPage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(bytes.get()) + size) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // only a hint
  return bytes;
}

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
      auto bytes = NewRowBlock(capacity);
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

// Reads record r, which holds an account.
void ReadRowSource(int32_t r, int sundays, RowSource& source) {
  store::GetRec(store::AccountDataFile, r, source.Bytes);
  store::DecodeFundRun(source.Bytes, store::kGeneralFundOffset, source.Funds[0], sundays);
  store::DecodeFundRun(source.Bytes, store::kBuildingFundOffset, source.Funds[1], sundays);
}

// Writes the row at p; returns its end.
char* PutRow(char* p, const RowSource& source, const store::AccountTextViews& texts, int sundays,
             const calendar::QuarterSpans& quarters) {
  for (std::string_view text : texts) {
    p = csv::PutTextField(p, text);
    *p++ = ',';
  }
  for (const store::FundRun& fund : source.Funds) {
    p = csv::PutMoney(p, store::Pledge(fund));
    *p++ = ',';
  }
  for (const store::FundRun& fund : source.Funds) {
    p = csv::PutMoney(p, reports::SumContributions(fund, quarters).Total);
    *p++ = ',';
  }
  for (const store::FundRun& fund : source.Funds) {
    for (int s = 1; s <= sundays; ++s) {
      p = csv::PutMoney(p, store::Gift(fund, s));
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

// The accounts of the data file in record order, each with its number key.
// A freed record holds its free-list link in the status, never 0.
std::vector<RowPlace> ReadRowPlaces() {
  std::vector<RowPlace> places;
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  store::AccountBytes bytes;
  for (int32_t r = 1; r < records; ++r) {
    store::GetRec(store::AccountDataFile, r, bytes);
    if (store::DecodeRecordStatus(bytes) != 0) continue;
    places.push_back({PackedNumberKey(store::DecodeAccountTexts(bytes)[0]), r, 0, 0});
  }
  return places;
}

// Makes the row of an account, by the year's columns found once.
struct RowMaker {
  int Sundays = SundaysOfYear();
  calendar::QuarterSpans Quarters = calendar::QuarterSpansToDate();
  RowSource Source;

  // Writes the row of record r at p; returns its end.
  char* Put(char* p, int32_t r) {
    ReadRowSource(r, Sundays, Source);
    return PutRow(p, Source, store::DecodeAccountTexts(Source.Bytes), Sundays, Quarters);
  }
};

constexpr size_t kWriteChunk = 1 << 18;

// The rows handed to write in pieces of about kWriteChunk, from a block
// that stays in the processor's cache.
struct Chunks {
  const std::function<void(std::string_view)>& Write;
  std::unique_ptr<char[]> Bytes = std::make_unique_for_overwrite<char[]>(kWriteChunk + kMaxRow);
  size_t Size = 0;

  // Room for one row, to be followed by Took of its end.
  char* Room() { return Bytes.get() + Size; }
  void Took(const char* end) {
    Size = static_cast<size_t>(end - Bytes.get());
    if (Size >= kWriteChunk) Flush();
  }
  void Flush() {
    if (Size > 0) Write(std::string_view(Bytes.get(), Size));
    Size = 0;
  }
};

}  // namespace

void WriteAccountsCsv(const std::function<void(std::string_view)>& write) {
  // The keys first: every record is then read once before anything is
  // written, so that a damaged file ends the export with nothing of it out.
  std::vector<RowPlace> places = ReadRowPlaces();
  RowMaker maker;
  Chunks chunks{write};
  write(HeaderRow());
  // Accounts are mostly added in envelope-number order, and then each row
  // goes out as it is made.
  if (std::is_sorted(places.begin(), places.end())) {
    for (const RowPlace& place : places) chunks.Took(maker.Put(chunks.Room(), place.Record));
    chunks.Flush();
    return;
  }
  // Else the rows are made in record order, which the data file reads
  // fastest in, and held until they are sorted.
  RowText rows;
  // Rows are some 700 bytes; memory reserved is taken only as it is written.
  rows.Capacity = places.size() * 1024 + kMaxRow;
  rows.Bytes = NewRowBlock(rows.Capacity);
  for (RowPlace& place : places) {
    char* begin = rows.Room();
    place.Begin = rows.Size;
    place.Length = static_cast<size_t>(maker.Put(begin, place.Record) - begin);
    rows.Size += place.Length;
  }
  std::sort(places.begin(), places.end());
  for (const RowPlace& place : places) {
    std::memcpy(chunks.Room(), rows.Bytes.get() + place.Begin, place.Length);
    chunks.Took(chunks.Room() + place.Length);
  }
  chunks.Flush();
}

std::string AccountsCsv() {
  std::string csv;
  WriteAccountsCsv([&csv](std::string_view piece) { csv += piece; });
  return csv;
}

}  // namespace exporter
