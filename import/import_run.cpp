// Reading, checking and putting in place one import.
#include "import/import_run.h"

#include <sodium.h>

#include <array>
#include <cassert>
#include <cctype>
#include <functional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "calendar/calendar.h"
#include "csv/csv_reader.h"
#include "csv/csv_text.h"
#include "host/clock.h"
#include "host/dos_path.h"
#include "host/exit_codes.h"
#include "host/shown_text.h"
#include "import/columns.h"
#include "installation/installation.h"
#include "store/access_error.h"
#include "store/account_file_names.h"
#include "store/data_file.h"
#include "store/file_replace.h"
#include "store/import_journal.h"
#include "store/index_file.h"
#include "store/indexed_files.h"
#include "store/index_rebuild.h"
#include "store/kept_year.h"
#include "store/new_year_files.h"
#include "store/record_file.h"
#include "store/records_year.h"

namespace importer {
namespace {

constexpr char kProgram[] = "tithora-import";
// The two funds as indexes: kGeneral and kBuilding pick the slot in a GiftPair and the second
// index of Tally's Sums and Counts, so the three must keep the same order.
constexpr size_t kGeneral = 0;
constexpr size_t kBuilding = 1;

using Record = std::array<uint8_t, store::kAccountRecordSize>;

void Say(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kProgram, host::ShownText(message).c_str()); }

// Tells the message and hands back the exit status, so that Run can leave with one return
// statement; the closers declared in Run by then do the cleaning up.
int Refuse(const std::string& message) {
  Say(message);
  return host::kExitImportRefused;
}

// The file's digest for the journal: BLAKE2b of 256 bits, as lower-case
// hexadecimal, taken while the reader's first pass goes through the file.
struct FileDigest {
  crypto_generichash_state State;
  // No key is given, so the digest depends on the bytes of the file alone and the same file gives
  // the same digest at every run.
  FileDigest() { crypto_generichash_init(&State, nullptr, 0, kDigestBytes); }
  void Add(const char* bytes, size_t size) {
    crypto_generichash_update(&State, reinterpret_cast<const unsigned char*>(bytes), size);
  }
  // Finishes the hash state, so it is to be called once and only after the last Add.
  std::string Hex() {
    std::array<unsigned char, kDigestBytes> hash;
    crypto_generichash_final(&State, hash.data(), hash.size());
    // Two digits for each of the 32 bytes and the closing NUL that sodium_bin2hex writes: 65
    // characters, of which the returned string keeps 64.
    std::array<char, 2 * kDigestBytes + 1> hex;
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
  }
  static constexpr size_t kDigestBytes = 32;
};

// The journal line of an earlier import of the same bytes, or empty.
//   2027-01-04 21:40:00  gifts  <digest>  rows 12  general 120.00  building 30.00  giving.csv
std::string EarlierImport(const std::string& journal, const std::string& digest) {
  size_t begin = 0;
  while (begin < journal.size()) {
    size_t end = journal.find('\n', begin);
    // A last line without a line feed still counts: it ends where the text ends, and the next
    // begin then lies past the size and stops the loop.
    if (end == std::string::npos) end = journal.size();
    std::string line = journal.substr(begin, end - begin);
    // The digest must stand between two pairs of blanks, as JournalLine writes it. The first line
    // that matches wins, so the earliest import is the one told.
    if (line.find("  " + digest + "  ") != std::string::npos) return line;
    begin = end + 1;
  }
  return {};
}

std::string Money(double amount) {
  std::string text;
  csv::AppendMoney(text, amount);
  return text;
}

// One bad field, as it is told.
struct BadField {
  int64_t Line;
  std::string Header;
  std::string Value;
  std::string Why;
};

// What an import did, or would do.
struct Tally {
  // Rows read after the header, the bad ones among them; the other counts grow only when a row has
  // been accepted.
  int64_t Rows = 0;
  int64_t Added = 0;
  int64_t Updated = 0;
  int64_t Gifts = 0;
  std::array<std::array<double, 2>, store::kFundRunLength> Sums{};
  std::array<std::array<int64_t, 2>, store::kFundRunLength> Counts{};
  std::vector<std::string> PassedOver;  // headers of no field

  double Total(size_t fund) const {
    double total = 0;
    for (const auto& sunday : Sums) total += sunday[fund];
    return total;
  }
};

// The accounts of the old data file by envelope number (its NumberKey)
// and, for --by-name, by last and first name; -1 where two accounts share
// one.
struct AccountFinder {
  std::unordered_map<uint32_t, int32_t> ByEnvelope;
  std::unordered_map<std::string, int32_t> ByName;

  // The NumberKey's four characters packed into a word.
  static uint32_t EnvelopeKey(std::string_view envelopeNumber) {
    // Each character moves the earlier ones up by eight bits: the characters '1', '2', '3', '4'
    // would give 0x31323334. The cast to uint8_t matters where char is signed, as a character from
    // 0x80 up would otherwise widen to a negative number and overwrite the bits already packed.
    uint32_t packed = 0;
    for (char c : store::MakeKey(envelopeNumber, store::kNumberKeyKind)) packed = packed << 8 | static_cast<uint8_t>(c);
    return packed;
  }

  static std::string NameKey(const std::string& last, const std::string& first) {
    // The NUL between the names keeps pairs apart that would run together without it: "AB" and "C"
    // is not the same key as "A" and "BC".
    std::string key = last + '\0' + first;
    // Only the letters a to z are folded, whatever the locale; other bytes, accented letters among
    // them, have to match exactly.
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
  }

  template <typename Key>
  void Enter(std::unordered_map<Key, int32_t>& map, const Key& key, int32_t r) {
    // emplace leaves an entry that is there alone and says so. The second account with a key turns
    // its entry into -1, and a third leaves it at -1, so a shared key can't lead to whichever
    // account came first.
    auto [at, added] = map.emplace(key, r);
    if (!added) at->second = -1;
  }
};

// The gift amounts of one row: General and Building.
using GiftPair = std::array<double, 2>;

// Carries one import from the checks to the files in place. Run finds the accounts, copies the old
// records into the new file and hands each row to TakeAccountRow or TakeGiftRow. Those note faults
// in bad_, append new accounts through pending_ and change old ones through changed_. Only when
// bad_ is still empty at the end does PutInPlace write out both buffers and swap the files. An
// object serves for one run, as its members are not reset.
class ImportRun {
 public:
  explicit ImportRun(const ImportOptions& options) : options_(options) {}
  int Run();

 private:
  // Takes the line from the reader, so it has to be called while the row at fault is still the one
  // last read.
  void Bad(const Column& column, const std::string& value, const std::string& why) {
    bad_.push_back({reader_.RowLine, column.Header, value, why});
  }
  // For a fault of the row as a whole: the empty header makes TellBadRows leave out the column and
  // its value.
  void BadRow(const std::string& why) { bad_.push_back({reader_.RowLine, "", "", why}); }
  void FindAccounts();
  void CopyOldRecords();
  void Append(std::span<const uint8_t, store::kAccountRecordSize> record);
  void WritePending();
  // The reference holds until the next call of Changed, which may write out and empty the map.
  store::AccountRecord& Changed(int32_t r);
  void WriteChanged();
  void TakeAccountRow(const std::vector<std::string>& fields);
  void TakeGiftRow(const std::vector<std::string>& fields);
  std::optional<int32_t> AccountOfRow(const std::vector<std::string>& fields);
  bool AddToChanged(int32_t r, int sunday, const GiftPair& gift);
  void Count(int sunday, const GiftPair& gift);
  bool PutInPlace(const std::string& journalText, std::string& problem);
  void TellBadRows() const;
  void TellSummary() const;
  std::string JournalLine() const;

  // Held by reference, so the caller's options must outlive the run.
  const ImportOptions& options_;
  std::string dataPath_;
  csv::CsvReader reader_;
  std::vector<Column> columns_;
  AccountFinder finder_;
  // Envelope keys of the accounts this file adds, with the line of each.
  std::unordered_map<uint32_t, int64_t> addedKeys_;
  // Old accounts as the import changes them, by record: read from the new
  // file, which holds every old record, and written back to it when they
  // grow to kHeldAccounts and at the end, so that memory stays bounded
  // however many rows change them.
  static constexpr size_t kHeldAccounts = 4096;
  std::unordered_map<int32_t, store::AccountRecord> changed_;
  store::DataFileControl newFile_;
  // The number the next appended record gets, always one past the last; at the end it is also the
  // record count of the new file, which counts record 0.
  int32_t nextRecord_ = 0;
  // Records of the new file not yet written, from pendingFirst_ on.
  static constexpr size_t kPendingRecords = 256;
  std::vector<uint8_t> pending_;
  int32_t pendingFirst_ = 0;
  // One entry is enough to stop the import, but reading goes on so that the user learns of all the
  // faults at once.
  std::vector<BadField> bad_;
  Tally tally_;
  std::string digest_;
  int sundaysOfYear_ = 0;
  size_t envelopeAt_ = 0;  // the column of the envelope number
};

void ImportRun::FindAccounts() {
  // Runs before the first row and is not added to later: accounts new in this import are unknown
  // here, and an envelope number that comes twice in the file is caught by addedKeys_ instead.
  installation::ForEachAccount([&](int32_t r, const store::AccountRecord& account) {
    finder_.Enter(finder_.ByEnvelope, AccountFinder::EnvelopeKey(account.EnvelopeNumber), r);
    finder_.Enter(finder_.ByName, AccountFinder::NameKey(account.LastName, account.FirstName), r);
  });
}

void ImportRun::Append(std::span<const uint8_t, store::kAccountRecordSize> record) {
  // The first record of a batch fixes where the batch goes. With 300 old records the first batch
  // starts at 1 and is written when it holds 256; the next starts at 257.
  if (pending_.empty()) pendingFirst_ = nextRecord_;
  pending_.insert(pending_.end(), record.begin(), record.end());
  ++nextRecord_;
  // Each call adds exactly one record's bytes, so the size meets the limit exactly and a test for
  // equality is enough.
  if (pending_.size() == kPendingRecords * store::kAccountRecordSize) WritePending();
}

void ImportRun::WritePending() {
  // Called at fixed points whether or not anything waits, so an empty buffer has to be harmless.
  if (pending_.empty()) return;
  // In one transfer: the new file is written in record order.
  store::detail::WriteRecords(newFile_, pendingFirst_,
                              static_cast<int32_t>(pending_.size() / store::kAccountRecordSize), pending_.data());
  pending_.clear();
}

void ImportRun::CopyOldRecords() {
  Record record{};
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  // Records are numbered from 1, and record 0 is not copied. The bytes go over undecoded and in
  // order, so each old record keeps its number and the numbers in finder_ hold for the new file
  // too.
  nextRecord_ = 1;
  for (int32_t r = 1; r < records; ++r) {
    store::GetRec(store::AccountDataFile, r, record);
    Append(record);
  }
  // The old records are read back from the new file as rows change them.
  WritePending();
}

store::AccountRecord& ImportRun::Changed(int32_t r) {
  if (auto held = changed_.find(r); held != changed_.end()) return held->second;
  // Writing out before the new entry is made keeps the map at kHeldAccounts or fewer. An account
  // that is needed again afterwards is read back with its changes, so no gift added earlier is
  // lost.
  if (changed_.size() == kHeldAccounts) WriteChanged();
  Record bytes;
  // Only old records may be asked for: they were all written by CopyOldRecords, while an appended
  // one may still wait in pending_.
  store::GetRec(newFile_, r, bytes);
  return changed_.emplace(r, store::DecodeAccount(bytes)).first->second;
}

void ImportRun::WriteChanged() {
  Record bytes;
  // The map gives the accounts in no set order, which does not matter as each goes to its own
  // record number.
  for (const auto& [r, account] : changed_) {
    const bool encoded = store::EncodeAccount(account, bytes);
    assert(encoded);  // every change was encoded when it was made
    (void)encoded;
    store::PutRec(newFile_, r, bytes);
  }
  changed_.clear();
}

// Each fund with an amount other than zero counts as a gift of its own: a row with 10.00 for
// General and 5.00 for Building adds two to Gifts. Call it only when the row's amounts have been
// taken, or the summary and the journal would tell gifts that are not in the file.
void ImportRun::Count(int sunday, const GiftPair& gift) {
  for (size_t fund : {kGeneral, kBuilding}) {
    const bool given = gift[fund] != 0;
    tally_.Sums[static_cast<size_t>(sunday)][fund] += gift[fund];
    tally_.Counts[static_cast<size_t>(sunday)][fund] += given;
    tally_.Gifts += given;
  }
}

// Reads the account fields of a row into account; only the fields of
// cells that hold something are set.  False when any is bad.
bool ReadAccountFields(const std::vector<std::string>& fields, const std::vector<Column>& columns,
                       store::AccountRecord& account, const std::function<void(const Column&, const std::string&, const std::string&)>& bad,
                       bool decimalComma) {
  // A bad cell does not end the loop, so one pass tells each bad field of the row. TakeAccountRow
  // calls this twice for an update: first onto an empty record to check, then onto the account
  // itself with a bad that does nothing.
  bool good = true;
  // A row may be shorter or longer than the header; cells without a column and columns without a
  // cell are left alone.
  for (size_t i = 0; i < columns.size() && i < fields.size(); ++i) {
    const Column& column = columns[i];
    const std::string& value = fields[i];
    // On an update an empty cell therefore keeps what the account holds; it can't be used to blank
    // a field.
    if (value.empty()) continue;
    std::string* text = nullptr;
    size_t room = 0;
    switch (column.Kind) {
      case Field::Envelope: text = &account.EnvelopeNumber, room = store::kEnvelopeNumberRoom; break;
      case Field::LastName: text = &account.LastName, room = store::kLastNameRoom; break;
      case Field::FirstName: text = &account.FirstName, room = store::kFirstNameRoom; break;
      case Field::Street: text = &account.Street, room = store::kStreetRoom; break;
      case Field::City: text = &account.City, room = store::kCityRoom; break;
      case Field::State: text = &account.State, room = store::kStateRoom; break;
      case Field::Zip: text = &account.Zip, room = store::kZipRoom; break;
      default: break;
    }
    std::string why;
    if (text != nullptr) {
      if (!ReadName(value, room, *text, why)) {
        bad(column, value, why);
        good = false;
      }
      continue;
    }
    // Stays null for the columns that are neither text nor pledge, such as the gifts of a Sunday,
    // which TakeAccountRow reads itself.
    double* amount = nullptr;
    if (column.Kind == Field::GeneralPledge) amount = &store::Pledge(account.GeneralFund);
    if (column.Kind == Field::BuildingPledge) amount = &store::Pledge(account.BuildingFund);
    if (amount != nullptr && !ReadAmount(value, decimalComma, *amount, why)) {
      bad(column, value, why);
      good = false;
    }
  }
  return good;
}

void ImportRun::TakeAccountRow(const std::vector<std::string>& fields) {
  auto bad = [&](const Column& column, const std::string& value, const std::string& why) { Bad(column, value, why); };
  store::AccountRecord read;
  // The count before the row tells later whether this row added a fault, without a flag being
  // passed through every check.
  const size_t badBefore = bad_.size();
  ReadAccountFields(fields, columns_, read, bad, options_.DecimalComma);
  // The gifts of the export's Sunday columns.
  std::array<GiftPair, store::kFundRunLength> gifts{};
  bool anyGift = false;
  for (size_t i = 0; i < columns_.size() && i < fields.size(); ++i) {
    const Column& column = columns_[i];
    if (column.Kind != Field::GeneralOfSunday && column.Kind != Field::BuildingOfSunday) continue;
    double amount = 0;
    std::string why;
    if (!ReadAmount(fields[i], options_.DecimalComma, amount, why)) {
      Bad(column, fields[i], why);
      continue;
    }
    // Only an amount other than zero is refused: in a year of 52 Sundays a column for Sunday 53
    // that holds zeros passes.
    if (amount != 0 && column.Sunday > sundaysOfYear_) {
      Bad(column, fields[i], "is a gift of Sunday 53, and " + std::to_string(calendar::RecordsYear) + " has 52 Sundays");
      continue;
    }
    gifts[static_cast<size_t>(column.Sunday)][column.Kind == Field::GeneralOfSunday ? kGeneral : kBuilding] = amount;
    anyGift = anyGift || amount != 0;
  }
  const Column* envelopeColumn = &columns_[envelopeAt_];
  const size_t envelopeAt = envelopeAt_;
  if (read.EnvelopeNumber.empty()) {
    // An envelope cell that was refused may also leave the number empty, so the missing number is
    // told only when the row has no other fault.
    if (bad_.size() == badBefore) Bad(*envelopeColumn, "", "is empty: every account has an envelope number");
    return;
  }
  const uint32_t key = AccountFinder::EnvelopeKey(read.EnvelopeNumber);
  // The message shows the cell as it stands in the file, not the form the number was read into.
  const std::string& envelopeText = envelopeAt < fields.size() ? fields[envelopeAt] : read.EnvelopeNumber;
  if (auto earlier = addedKeys_.find(key); earlier != addedKeys_.end()) {
    Bad(*envelopeColumn, envelopeText, "is the envelope number of line " + std::to_string(earlier->second) + " too");
    return;
  }
  // Entered for updates as well as for new accounts, and before the row's other faults are
  // weighed: a second row with the same envelope number is refused even with --update, so two rows
  // can't change one account in turn.
  addedKeys_.emplace(key, reader_.RowLine);
  auto held = finder_.ByEnvelope.find(key);
  if (held != finder_.ByEnvelope.end() && !options_.Update) {
    Bad(*envelopeColumn, envelopeText, "is the envelope number of an account already there (--update changes it)");
    return;
  }
  // Reached only with --update. A shared number gives no way to tell which account is meant, and
  // -1 must not get through to Changed as a record number.
  if (held != finder_.ByEnvelope.end() && held->second < 0) {
    Bad(*envelopeColumn, envelopeText, "is the envelope number of two accounts already there");
    return;
  }
  // Comes after the checks of the envelope number so that these are told too for a row with bad
  // cells; from here on the row is known to be good.
  if (bad_.size() != badBefore) return;
  if (held != finder_.ByEnvelope.end()) {
    // The fields given replace the account's; its gifts stay as they are.
    store::AccountRecord& account = Changed(held->second);
    // The fields were checked above: read again onto the account.
    store::AccountRecord updated = account;
    ReadAccountFields(fields, columns_, updated, [](const Column&, const std::string&, const std::string&) {},
                      options_.DecimalComma);
    Record bytes;
    if (!store::EncodeAccount(updated, bytes)) {
      BadRow("the account's amounts do not fit the record");
      return;
    }
    account = updated;
    ++tally_.Updated;
    return;
  }
  // Sundays without a column or an amount get the zero that gifts was filled with.
  for (int s = 1; s <= store::kLastSunday; ++s) {
    store::Gift(read.GeneralFund, s) = gifts[static_cast<size_t>(s)][kGeneral];
    store::Gift(read.BuildingFund, s) = gifts[static_cast<size_t>(s)][kBuilding];
  }
  Record bytes;
  // Encoded before anything is counted or appended, so a row that does not fit leaves no trace in
  // the tally or the new file.
  if (!store::EncodeAccount(read, bytes)) {
    BadRow("the account's amounts do not fit the record");
    return;
  }
  if (anyGift)
    for (int s = 1; s <= store::kLastSunday; ++s)
      if (gifts[static_cast<size_t>(s)] != GiftPair{}) Count(s, gifts[static_cast<size_t>(s)]);
  Append(bytes);
  ++tally_.Added;
}

// Finds the old account a gift row is for, or notes why there is none and returns nothing. The
// envelope number goes first; the name is used only with --by-name and when the row has no
// envelope number. With --by-name, a row that gives both goes by the number, and the name is not
// compared with the account's.
std::optional<int32_t> ImportRun::AccountOfRow(const std::vector<std::string>& fields) {
  std::string envelope, last, first;
  const Column* envelopeColumn = nullptr;
  const Column* lastColumn = nullptr;
  std::string envelopeText, lastText, firstText;
  for (size_t i = 0; i < columns_.size() && i < fields.size(); ++i) {
    const Column& column = columns_[i];
    std::string why;
    std::string* into = nullptr;
    size_t room = 0;
    if (column.Kind == Field::Envelope) into = &envelope, room = store::kEnvelopeNumberRoom, envelopeColumn = &column, envelopeText = fields[i];
    if (column.Kind == Field::LastName) into = &last, room = store::kLastNameRoom, lastColumn = &column, lastText = fields[i];
    if (column.Kind == Field::FirstName) into = &first, room = store::kFirstNameRoom, firstText = fields[i];
    if (into != nullptr && !ReadName(fields[i], room, *into, why)) {
      Bad(column, fields[i], why);
      return std::nullopt;
    }
  }
  if (!options_.ByName || (envelopeColumn != nullptr && !envelope.empty())) {
    // Without --by-name Run has made sure that the column exists, so null means here that the row
    // ended before it.
    if (envelopeColumn == nullptr) {
      BadRow("names no envelope number");
      return std::nullopt;
    }
    auto held = finder_.ByEnvelope.find(AccountFinder::EnvelopeKey(envelope));
    if (held == finder_.ByEnvelope.end()) {
      Bad(*envelopeColumn, envelopeText, envelope.empty() ? "is empty: the gift names no account" : "is the envelope number of no account");
      return std::nullopt;
    }
    if (held->second < 0) {
      Bad(*envelopeColumn, envelopeText, "is the envelope number of two accounts");
      return std::nullopt;
    }
    return held->second;
  }
  // NameKey folds the letters the same way as when the accounts were entered, so "smith" finds
  // "SMITH". A missing first name is an empty string and matches only an account without one.
  auto held = finder_.ByName.find(AccountFinder::NameKey(last, first));
  const std::string name = firstText.empty() ? lastText : lastText + ", " + firstText;
  if (held == finder_.ByName.end()) {
    Bad(*lastColumn, name, "is the name of no account");
    return std::nullopt;
  }
  // Two accounts of one name can't be told apart, so the row is refused rather than given to
  // either.
  if (held->second < 0) {
    Bad(*lastColumn, name, "is the name of more than one account: give the envelope number");
    return std::nullopt;
  }
  return held->second;
}

// Adds to what the account holds, both its old gifts and those of earlier rows: 10.00 and then
// 5.00 for one Sunday make 15.00. Returns false, with the account unchanged, when the sum can't be
// encoded.
bool ImportRun::AddToChanged(int32_t r, int sunday, const GiftPair& gift) {
  store::AccountRecord& account = Changed(r);
  // Added as Sunday entry adds an envelope's amounts: the sum must fit.
  store::AccountRecord updated = account;
  store::Gift(updated.GeneralFund, sunday) += gift[kGeneral];
  store::Gift(updated.BuildingFund, sunday) += gift[kBuilding];
  Record bytes;
  if (!store::EncodeAccount(updated, bytes)) return false;
  account = updated;
  return true;
}

void ImportRun::TakeGiftRow(const std::vector<std::string>& fields) {
  const size_t badBefore = bad_.size();
  // The result is looked at only after the loop, so the faults of the other cells are told even
  // when no account was found.
  std::optional<int32_t> account = AccountOfRow(fields);
  GiftPair gift{};
  // Zero stands for no day given, as Sundays count from 1.
  int sunday = 0;
  std::optional<size_t> fund;
  double amount = 0;
  bool hasAmount = false;
  for (size_t i = 0; i < columns_.size() && i < fields.size(); ++i) {
    const Column& column = columns_[i];
    const std::string& value = fields[i];
    std::string why;
    switch (column.Kind) {
      case Field::General:
      case Field::Building:
        if (!ReadAmount(value, options_.DecimalComma, gift[column.Kind == Field::General ? kGeneral : kBuilding], why))
          Bad(column, value, why);
        break;
      case Field::Amount:
        hasAmount = true;
        if (!ReadAmount(value, options_.DecimalComma, amount, why)) Bad(column, value, why);
        break;
      case Field::Fund: {
        std::string lower;
        for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The names given with --fund go before the built-in ones, which are tried only while fund
        // is unset: with --fund 'Building=general' the value "building" goes to General. Letter
        // case is ignored on both sides.
        for (const auto& [name, target] : options_.Funds) {
          std::string named;
          for (char c : name) named += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (named == lower) fund = target == "general" ? kGeneral : kBuilding;
        }
        if (!fund && (lower == "general" || lower == "general fund")) fund = kGeneral;
        if (!fund && (lower == "building" || lower == "building fund")) fund = kBuilding;
        if (!fund) Bad(column, value, "is no fund of the records: name it with --fund '" + value + "=general' (or =building)");
        break;
      }
      case Field::Date: {
        // An empty cell leaves sunday alone, so the day may come from a Date or a Sunday column; a
        // row that gives neither is refused below.
        if (value.empty()) break;
        int year = 0, month = 0, day = 0;
        // The Sunday is looked for only when the date could be read, so why holds the reason of
        // the step that failed.
        if (!ReadDate(value, options_.Dates, year, month, day, why) || !SundayOfDate(year, month, day, sunday, why))
          Bad(column, value, why);
        break;
      }
      case Field::Sunday:
        if (!value.empty() && !ReadSundayNumber(value, sunday, why)) Bad(column, value, why);
        break;
      default: break;
    }
  }
  if (bad_.size() != badBefore || !account) return;
  if (sunday == 0) {
    BadRow("gives no day: a date or a Sunday number");
    return;
  }
  if (hasAmount) gift[*fund] += amount;
  if (!AddToChanged(*account, sunday, gift)) {
    BadRow("the gifts of Sunday " + std::to_string(sunday) + " would grow beyond what the record can hold");
    return;
  }
  // After AddToChanged has succeeded, so that the tally agrees with the records.
  Count(sunday, gift);
}

// Makes the line that EarlierImport searches at a later run. Two things must not change on their
// own: the time comes first and is 19 characters long, as Run cuts it out for its message, and the
// digest has two blanks on each side. The file's name stands last, where blanks in it can't shift
// another field.
std::string ImportRun::JournalLine() const {
  const host::LocalTime now = host::Now();
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                now.Second);
  return std::string(when) + "  " + (options_.Kind == ImportKind::Accounts ? "accounts" : "gifts") + "  " + digest_ +
         "  rows " + std::to_string(tally_.Rows) + "  added " + std::to_string(tally_.Added) + "  updated " +
         std::to_string(tally_.Updated) + "  general " + Money(tally_.Total(kGeneral)) + "  building " +
         Money(tally_.Total(kBuilding)) + "  " + options_.ShownName + "\n";
}

// Returns false only while nothing has been replaced yet. Once the data file is in place the
// import counts as done, and trouble with the indexes is told but does not make it fail.
bool ImportRun::PutInPlace(const std::string& journalText, std::string& problem) {
  // Both buffers have to reach the new file before it is renamed: the last new accounts, fewer
  // than a full batch, and the old accounts still held in changed_.
  WritePending();
  WriteChanged();
  Record bytes;
  // With 10 old records and 2 new ones nextRecord_ is 13: records 1 to 12 and record 0.
  newFile_.NumberOfRecords = nextRecord_;
  // The journal's new text stands beside TEMPFUND.DBF before the data file
  // is renamed, and goes into place after it.
  if (!store::PrepareNewImportJournal(dataPath_, journalText)) {
    // Saved at once, as erasing the data file may set errno anew and the message would give the
    // wrong reason.
    const int error = errno;
    store::EraseDataFile(newFile_);
    problem = "cannot write " + host::DosNameWithHostPath(host::CutFileName(dataPath_ + store::kNewImportJournalFileName)) +
              ": " + host::FileFailureText(error) + ": nothing was imported";
    return false;
  }
  store::PutNewDataFileInPlace(newFile_, dataPath_, true);
  store::PutNewImportJournalInPlace(dataPath_);
  store::StartIndexRebuild(store::AccountIndex::Name, dataPath_);
  // AccessOK tells of the latest call only, so it is kept before the second rebuild starts.
  const bool names = store::AccessOK;
  store::StartIndexRebuild(store::AccountIndex::Number, dataPath_);
  const bool numbers = store::AccessOK;
  if (!names || !numbers) {
    // The data file is in place; the old indexes lag and the next log-on
    // rebuilds them.
    if (names) store::AbandonIndexRebuild(store::AccountIndex::Name);
    if (numbers) store::AbandonIndexRebuild(store::AccountIndex::Number);
    Say("the index files could not be made anew: TITHORA.EXE rebuilds them at the next log-on");
    return true;
  }
  const int32_t records = store::FileRecordCount(store::AccountDataFile);
  // One pass over the data file now in place, with both rebuilds open, before they are completed
  // together.
  for (int32_t r = 1; r < records; ++r) store::EnterKeysOfRecord(r, bytes);
  store::CompleteIndexRebuilds(dataPath_);
  store::CloseIndex(store::NameIndex);
  store::CloseIndex(store::NumberIndex);
  return true;
}

void ImportRun::TellBadRows() const {
  for (const BadField& bad : bad_) {
    std::string where = options_.ShownName + ":" + std::to_string(bad.Line) + ": ";
    if (!bad.Header.empty()) where += "column \"" + bad.Header + "\": \"" + bad.Value + "\" ";
    std::fprintf(stderr, "%s\n", host::ShownText(where + bad.Why).c_str());
  }
  // Counts the faults and not the rows: a row with three bad cells counts as three.
  std::fprintf(stderr, "%s: %zu bad field%s in %s: nothing was imported\n", kProgram, bad_.size(),
               bad_.size() == 1 ? "" : "s", host::ShownText(options_.ShownName).c_str());
}

void ImportRun::TellSummary() const {
  std::string text =
      host::ShownText(options_.ShownName) + (options_.DryRun ? " (a dry run: nothing was written)" : "") + "\n";
  text += "rows " + std::to_string(tally_.Rows) + ", accounts added " + std::to_string(tally_.Added) + ", updated " +
          std::to_string(tally_.Updated) + ", gifts " + std::to_string(tally_.Gifts) + "\n";
  for (const std::string& header : tally_.PassedOver) text += "column passed over: " + host::ShownText(header) + "\n";
  // An import without gifts, such as one that only updates accounts, gets no table.
  if (tally_.Gifts > 0) {
    text += "Sunday  Date        General Fund  Building Fund\n";
    char line[128];
    for (int s = 1; s <= store::kLastSunday; ++s) {
      const auto& counts = tally_.Counts[static_cast<size_t>(s)];
      // Sundays without a gift in either fund are left out; one with a gift in a single fund shows
      // zero for the other.
      if (counts[kGeneral] == 0 && counts[kBuilding] == 0) continue;
      const auto& sums = tally_.Sums[static_cast<size_t>(s)];
      std::snprintf(line, sizeof line, "%6d  %s  %12s  %13s\n", s, SundayIsoDate(s).c_str(), Money(sums[kGeneral]).c_str(),
                    Money(sums[kBuilding]).c_str());
      text += line;
    }
    // The blanks after "total" take up the widths of the Sunday and date columns, 20 characters in
    // all, so the sums stand under their funds.
    std::snprintf(line, sizeof line, "total               %12s  %13s\n", Money(tally_.Total(kGeneral)).c_str(),
                  Money(tally_.Total(kBuilding)).c_str());
    text += line;
  }
  std::fputs(text.c_str(), stdout);
}

// The order matters: the lock comes before the records' year and the journal are read, and every
// check of the file and its header before the new data file is begun, so the early refusals have
// nothing to remove.
int ImportRun::Run() {
  shell::ConfigRecord config;
  std::string problem;
  installation::ToolName = kProgram;
  if (!installation::FindInstallation(config, dataPath_, problem)) return Refuse(problem);
  if (store::IsKeptYearPath(dataPath_))
    return Refuse("a kept year is only read: import into the installation's own records");
  // Opened as binary, so that the digest is taken over the bytes as they are on the disk.
  std::FILE* file = std::fopen(options_.File.c_str(), "rb");
  if (file == nullptr) return Refuse("cannot read " + options_.ShownName + ": " + host::FileFailureText(errno));
  struct FileCloser {
    std::FILE* File;
    ~FileCloser() { std::fclose(File); }
  } closer{file};
  int status = installation::OpenAccountData(dataPath_, problem, installation::DataLock::Exclusive);
  if (status != host::kExitNormal) {
    Say(problem);
    return status;
  }
  // Declared only after the data was opened, so a failed open is not closed. Being the later of
  // the two closers it runs first: the data is closed before the import file.
  struct DataCloser {
    ~DataCloser() { installation::CloseAccountData(); }
  } dataCloser;
  // Gifts never land in a guessed year.
  std::optional<int> year = installation::CertainRecordsYear(dataPath_, problem);
  if (!year) return Refuse(problem);
  calendar::ComputeCalendar();
  // Shared state of the calendar: it has to be set before the Sundays of the year are reckoned and
  // before a row is read.
  calendar::SetRecordsYear(static_cast<uint16_t>(*year));

  FileDigest digest;
  if (!csv::StartCsv(file, reader_, problem, [&digest](const char* bytes, size_t n) { digest.Add(bytes, n); }))
    return Refuse(options_.ShownName + " " + problem);
  // StartCsv has been through the whole file by now, so the digest is complete before the first
  // row is asked for.
  digest_ = digest.Hex();
  std::string journal;
  // Read under the exclusive lock and kept until the end, where the new line is added to this same
  // text.
  if (!store::ReadImportJournal(dataPath_, journal))
    return Refuse("cannot read the journal " +
                  host::DosNameWithHostPath(host::CutFileName(dataPath_ + store::kImportJournalFileName)) + ": " +
                  host::FileFailureText(errno));
  // The first 19 characters of the journal line are its date and time, as in "2027-01-04
  // 21:40:00".
  if (std::string earlier = EarlierImport(journal, digest_); !earlier.empty() && !options_.Again)
    return Refuse(options_.ShownName + " was imported before (" + earlier.substr(0, 19) +
                  "): --again imports it once more");

  std::vector<std::string> fields;
  csv::RowRead read = csv::ReadRow(reader_, fields, problem);
  if (read == csv::RowRead::Broken) return Refuse(options_.ShownName + ": " + problem);
  if (read == csv::RowRead::End) return Refuse(options_.ShownName + " is empty: a header row names the columns");
  std::vector<std::string> problems;
  FindColumns(fields, options_.Columns, columns_, problems);
  auto has = [&](Field kind) {
    for (const Column& column : columns_)
      if (column.Kind == kind) return true;
    return false;
  };
  if (options_.Kind == ImportKind::Accounts && !has(Field::Envelope))
    problems.push_back("no column of the envelope number (\"Envelope Number\", or name it with --column)");
  if (options_.Kind == ImportKind::Gifts) {
    if (!has(options_.ByName ? Field::LastName : Field::Envelope))
      problems.push_back(options_.ByName ? "no column of the last name (\"Last Name\")"
                                         : "no column of the envelope number (\"Envelope Number\"; --by-name finds "
                                           "accounts by their names)");
    if (!has(Field::Date) && !has(Field::Sunday)) problems.push_back("no column of the day (\"Date\" or \"Sunday\")");
    // Gifts come in one of two layouts: a Fund and an Amount column, or General and Building
    // columns, of which one will do. A sign of the first together with one of the second is
    // refused, and so is half of the first.
    const bool byFund = has(Field::Fund) || has(Field::Amount);
    if (byFund && (has(Field::General) || has(Field::Building)))
      problems.push_back("the gifts are given both as \"Fund\" and \"Amount\" and as General and Building columns");
    else if (byFund && !(has(Field::Fund) && has(Field::Amount)))
      problems.push_back("a \"Fund\" column goes with an \"Amount\" column");
    else if (!byFund && !has(Field::General) && !has(Field::Building))
      problems.push_back("no column of an amount (\"General\" and \"Building\", or \"Fund\" and \"Amount\")");
  }
  // The faults of the header are gathered and told together, since no row can be read rightly
  // without its columns.
  if (!problems.empty()) {
    for (const std::string& text : problems)
      std::fprintf(stderr, "%s\n", host::ShownText(options_.ShownName + ":1: " + text).c_str());
    return Refuse("nothing was imported from " + options_.ShownName);
  }
  for (const Column& column : columns_) {
    // Rests on the order of Field: kinds before General belong to accounts, General and those
    // after it to gifts. A kind added on the wrong side would be told as passed over, or left out
    // of that list, by mistake.
    const bool used = options_.Kind == ImportKind::Accounts
                          ? column.Kind != Field::Ignored && column.Kind < Field::General
                          : column.Kind >= Field::General || column.Kind == Field::Envelope ||
                                (options_.ByName && (column.Kind == Field::LastName || column.Kind == Field::FirstName));
    if (!used && column.Kind != Field::ToDate) tally_.PassedOver.push_back(column.Header);
  }

  sundaysOfYear_ = SundaysOfRecordsYear();
  // With gifts found by name there may be no such column; envelopeAt_ then stays 0, which only
  // TakeAccountRow would read.
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].Kind == Field::Envelope) envelopeAt_ = i;
  FindAccounts();
  store::StartNewDataFile(newFile_, dataPath_);
  if (!store::AccessOK)
    return Refuse("cannot write " + host::DosNameWithHostPath(host::CutFileName(dataPath_ + store::kNewDataFileName)) +
                  ": " + std::string(store::ErrorText(store::AccessStatus)));
  // Has to come before the first row: Changed reads the old accounts from the new file, and new
  // accounts are numbered after them.
  CopyOldRecords();
  while ((read = csv::ReadRow(reader_, fields, problem)) == csv::RowRead::Row) {
    ++tally_.Rows;
    if (options_.Kind == ImportKind::Accounts)
      TakeAccountRow(fields);
    else
      TakeGiftRow(fields);
  }
  // The reader gave up in the middle of the file. Noted as a bad row, this keeps the good rows
  // before it from being imported.
  if (read == csv::RowRead::Broken) bad_.push_back({reader_.RowLine, "", "", problem});
  // A dry run takes the same path up to here, temporary file included, so it finds the same bad
  // rows. They go before the summary: a dry run with faults ends as refused.
  if (!bad_.empty() || options_.DryRun) {
    store::EraseDataFile(newFile_);
    if (!bad_.empty()) {
      TellBadRows();
      return host::kExitImportRefused;
    }
    TellSummary();
    return host::kExitNormal;
  }
  // The journal's whole text is written anew, the old lines first and this import's line at the
  // end.
  if (!PutInPlace(journal + JournalLine(), problem)) return Refuse(problem);
  TellSummary();
  return host::kExitNormal;
}

}  // namespace

int RunImport(const ImportOptions& options) { return ImportRun(options).Run(); }

}  // namespace importer
