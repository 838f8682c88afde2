// The account files against SQLite on the same work, in one run:
//   (a) add N accounts with both keys, then flush;
//   (b) N look-ups by envelope number, each followed by GetRec and PutRec;
//   (c) read every record in record order;
//   (d) rebuild both indexes from the data file (one transaction);
// for N = 5,000 and N = 100,000.  SQLite does (a) and (b) twice: batched,
// all N in one transaction with synchronous commits, and at the account
// files' durability, each account in a transaction of its own (write-ahead
// log, synchronous=NORMAL): the account files write every account through
// at once, so that it survives a killed program, and so does a commit to
// SQLite's log.  Each side runs in a process of its own, which reports its
// times and its peak memory.  The ratio is the SQLite time divided by the
// account files' time; every figure printed is the median of three runs.
//
//   account_files_bench [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_accounts.h"
#include "bench/bench_support.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"

namespace {

using bench::EnvelopeNumber;
using bench::Mix;

constexpr int kRecordLength = store::kAccountRecordLength;
constexpr int kLines = 4;
const char* const kLineNames[kLines] = {
    "(a) add N accounts, both keys, flush",
    "(b) N look-ups by number + GetRec + PutRec",
    "(c) read every record in order",
    "(d) rebuild both indexes from the data file",
};

struct Results {
  std::array<double, kLines> Milliseconds{};
  long PeakKilobytes = 0;
};

std::string NumberKey(const std::string& envelope) { return std::string(4 - envelope.size(), ' ') + envelope; }

std::string NameKey(std::string lastName) {
  for (char& c : lastName)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  lastName.resize(15, ' ');
  return lastName;
}

// Last names with the duplicates of a real congregation: a few very common,
// most shared by a handful of families.
std::string LastName(int i) {
  static const char* kCommon[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Garcia",
                                  "Wilson", "Anderson", "Taylor", "Thomas", "Moore", "Martin", "Jackson", "White"};
  static const char* kFirst[] = {"Ab", "Bar", "Cal", "Dun", "El", "Fitz", "Gal", "Har", "Ing", "Kel", "Lind", "Mac",
                                 "Nor", "Ost", "Pem", "Quin", "Ros", "Sel", "Tan", "Van", "Wes", "York"};
  static const char* kLast[] = {"berg", "ford", "ley", "ton", "son", "man", "well", "wood", "er", "ick", "stein",
                                "by", "more", "dale", "field", "ham"};
  uint32_t h = Mix(static_cast<uint32_t>(i));
  double u = (h & 0xFFFFFF) / double(0x1000000);
  if (u < 0.15) return kCommon[(h >> 24) % 16];
  // A Zipf-like choice among a few thousand rarer names.
  int rank = static_cast<int>(std::pow((u - 0.15) / 0.85, 3.0) * 22 * 16 * 12);
  std::string name = std::string(kFirst[rank % 22]) + kLast[(rank / 22) % 16];
  if (rank / (22 * 16) > 0) name += static_cast<char>('a' + rank / (22 * 16));
  return name;
}

void PutCountedText(uint8_t* at, const std::string& text) {
  at[0] = static_cast<uint8_t>(text.size());
  std::memcpy(at + 1, text.data(), text.size());
}

// The work is made up as it is done, so that neither side's memory holds
// more than the files need.  Accounts come in envelope-number order, as a
// congregation numbers its envelopes.
struct Workload {
  int N;

  void Record(int i, std::vector<uint8_t>& record) const {
    std::fill(record.begin(), record.end(), 0);
    PutCountedText(&record[4], EnvelopeNumber(i + 1));
    PutCountedText(&record[9], LastName(i));
    PutCountedText(&record[25], "Pat");
    PutCountedText(&record[51], std::to_string(100 + i % 900) + " Church Street");
    PutCountedText(&record[92], "Springfield");
    for (int s = 0; s < 12; ++s) record[static_cast<size_t>(133 + 6 * s)] = static_cast<uint8_t>(130 + s % 5);
  }
  std::string NumberKeyOf(int i) const { return NumberKey(EnvelopeNumber(i + 1)); }
  std::string NameKeyOf(int i) const { return NameKey(LastName(i)); }
  // The k-th look-up: every account once, in a scattered order.
  int LookedUp(int k) const { return static_cast<int>((7919LL * k + 13) % N); }
};

Workload MakeWorkload(int n) { return Workload{n}; }

using bench::Clock;
using bench::Since;

bool IsAccount(const std::vector<uint8_t>& record) {
  return record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
}

// ---- The account files ------------------------------------------------

// As the tasks end: the data file, then both indexes.
void FlushAccountFiles() {
  store::FlushFile(store::AccountDataFile);
  store::FlushIndex(store::NameIndex);
  store::FlushIndex(store::NumberIndex);
}

Results RunAccountFiles(const Workload& w, const std::string& dir) {
  using namespace store;
  Results r;
  StartAccessLayer();
  const std::string dat = dir + "/TITHORA.DAT", nam = dir + "/TITHORA.NAM", nbr = dir + "/TITHORA.NBR";
  MakeFile(AccountDataFile, dat, kRecordLength);
  MakeIndex(NameIndex, nam, 15, true);
  MakeIndex(NumberIndex, nbr, 4, false);
  std::string key;
  std::vector<uint8_t> account(kRecordLength);

  Clock::time_point start = Clock::now();
  for (int i = 0; i < w.N; ++i) {
    int32_t record = 0;
    w.Record(i, account);
    AddRec(AccountDataFile, record, account);
    key = w.NumberKeyOf(i);
    AddKey(NumberIndex, record, key);
    key = w.NameKeyOf(i);
    AddKey(NameIndex, record, key);
  }
  FlushAccountFiles();
  r.Milliseconds[0] = Since(start);

  start = Clock::now();
  for (int k = 0; k < w.N; ++k) {
    int32_t record = 0;
    key = w.NumberKeyOf(w.LookedUp(k));
    FindKey(NumberIndex, record, key);
    if (!AccessOK) std::abort();
    GetRec(AccountDataFile, record, account);
    account[133] = static_cast<uint8_t>(account[133] + 1);
    PutRec(AccountDataFile, record, account);
  }
  FlushAccountFiles();
  r.Milliseconds[1] = Since(start);

  start = Clock::now();
  long accounts = 0;
  for (int32_t record = 1; record < FileRecordCount(AccountDataFile); ++record) {
    GetRec(AccountDataFile, record, account);
    if (IsAccount(account)) accounts += account[133];
  }
  r.Milliseconds[2] = Since(start);
  if (accounts == 0) std::abort();

  // As the index repair does it: each index built under a temporary name in
  // the repair's own cache, then committed and renamed over the old one.
  start = Clock::now();
  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
  const std::string dataPath = dir + "/";
  StartIndexRebuild(AccountIndex::Name, dataPath);
  StartIndexRebuild(AccountIndex::Number, dataPath);
  std::array<uint8_t, kAccountRecordSize> record{};
  for (int32_t n = 1; n < FileRecordCount(AccountDataFile); ++n) EnterKeysOfRecord(n, record);
  CompleteIndexRebuilds(dataPath);
  r.Milliseconds[3] = Since(start);

  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
  CloseFile(AccountDataFile);
  return r;
}

// ---- SQLite ------------------------------------------------------------

// How SQLite commits the accounts of lines (a) and (b).
enum class Commits {
  Batched,      // all N in one transaction, synchronous FULL
  EachAccount,  // each in its own, in the write-ahead log, synchronous NORMAL
};

void Check(int rc, sqlite3* db, int expected = SQLITE_OK) {
  if (rc != expected) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

void Exec(sqlite3* db, const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db);
  return statement;
}

Results RunSqlite(const Workload& w, const std::string& dir, Commits commits) {
  Results r;
  const bool batched = commits == Commits::Batched;
  sqlite3* db = nullptr;
  Check(sqlite3_open((dir + "/accounts.sqlite").c_str(), &db), db);
  if (batched) {
    // SQLite as it comes: a rollback journal and durable commits
    // (synchronous FULL), as FlushFile commits the files.  Its write-ahead
    // log is slower at this work.
    Exec(db, "PRAGMA synchronous=FULL;");
  } else {
    // A commit is in the log when it returns, without waiting for the disk.
    Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  }
  Exec(db,
       "CREATE TABLE accounts(id INTEGER PRIMARY KEY, nbr TEXT NOT NULL, name TEXT NOT NULL, rec BLOB NOT NULL);"
       "CREATE UNIQUE INDEX accounts_nbr ON accounts(nbr);"
       "CREATE INDEX accounts_name ON accounts(name);");
  std::vector<uint8_t> account(kRecordLength);

  Clock::time_point start = Clock::now();
  if (batched) Exec(db, "BEGIN");  // else each INSERT commits by itself
  sqlite3_stmt* insert = Prepare(db, "INSERT INTO accounts(nbr, name, rec) VALUES(?, ?, ?)");
  for (int i = 0; i < w.N; ++i) {
    std::string nbr = w.NumberKeyOf(i);
    std::string name = w.NameKeyOf(i);
    w.Record(i, account);
    sqlite3_bind_text(insert, 1, nbr.data(), static_cast<int>(nbr.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 3, account.data(), kRecordLength, SQLITE_STATIC);
    Check(sqlite3_step(insert), db, SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (batched) Exec(db, "COMMIT");
  r.Milliseconds[0] = Since(start);

  start = Clock::now();
  if (batched) Exec(db, "BEGIN");
  sqlite3_stmt* select = Prepare(db, "SELECT id, rec FROM accounts WHERE nbr = ?");
  sqlite3_stmt* update = Prepare(db, "UPDATE accounts SET rec = ? WHERE id = ?");
  for (int k = 0; k < w.N; ++k) {
    if (!batched) Exec(db, "BEGIN");
    std::string nbr = w.NumberKeyOf(w.LookedUp(k));
    sqlite3_bind_text(select, 1, nbr.data(), static_cast<int>(nbr.size()), SQLITE_STATIC);
    Check(sqlite3_step(select), db, SQLITE_ROW);
    sqlite3_int64 id = sqlite3_column_int64(select, 0);
    std::memcpy(account.data(), sqlite3_column_blob(select, 1), kRecordLength);
    sqlite3_reset(select);
    account[133] = static_cast<uint8_t>(account[133] + 1);
    sqlite3_bind_blob(update, 1, account.data(), kRecordLength, SQLITE_STATIC);
    sqlite3_bind_int64(update, 2, id);
    Check(sqlite3_step(update), db, SQLITE_DONE);
    sqlite3_reset(update);
    if (!batched) Exec(db, "COMMIT");
  }
  sqlite3_finalize(select);
  sqlite3_finalize(update);
  if (batched) Exec(db, "COMMIT");
  r.Milliseconds[1] = Since(start);
  if (!batched) {
    sqlite3_close(db);
    return r;
  }

  start = Clock::now();
  long accounts = 0;
  sqlite3_stmt* scan = Prepare(db, "SELECT rec FROM accounts ORDER BY id");
  while (sqlite3_step(scan) == SQLITE_ROW) {
    std::memcpy(account.data(), sqlite3_column_blob(scan, 0), kRecordLength);
    if (IsAccount(account)) accounts += account[133];
  }
  sqlite3_finalize(scan);
  r.Milliseconds[2] = Since(start);
  if (accounts == 0) std::abort();

  start = Clock::now();
  Exec(db,
       "BEGIN; DROP INDEX accounts_nbr; DROP INDEX accounts_name;"
       "CREATE UNIQUE INDEX accounts_nbr ON accounts(nbr);"
       "CREATE INDEX accounts_name ON accounts(name); COMMIT;");
  r.Milliseconds[3] = Since(start);
  sqlite3_close(db);
  return r;
}

Results RunSqliteBatched(const Workload& w, const std::string& dir) { return RunSqlite(w, dir, Commits::Batched); }
Results RunSqliteEachAccount(const Workload& w, const std::string& dir) {
  return RunSqlite(w, dir, Commits::EachAccount);
}

// Runs one side in a child process and reads its results back.
Results RunInChild(Results (*side)(const Workload&, const std::string&), int n, const std::string& dir) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) std::exit(1);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::filesystem::create_directory(dir);
    Results r = side(MakeWorkload(n), dir);
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    r.PeakKilobytes = usage.ru_maxrss;
    std::filesystem::remove_all(dir);
    if (::write(pipeEnds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  Results r;
  ssize_t got = ::read(pipeEnds[0], &r, sizeof r);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a benchmark process failed\n");
    std::exit(1);
  }
  return r;
}

constexpr int kRuns = 3;
// Lines (a) and (b) have SQLite committing each account beside the batch.
constexpr int kEachAccountLines = 2;

using Runs = std::array<Results, kRuns>;

// The median over the runs of a figure of each run.
template <typename Figure>
double Median(const Runs& runs, Figure figure) {
  std::array<double, kRuns> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = figure(runs[i]);
  return bench::Median(values);
}

double MedianMilliseconds(const Runs& runs, int line) {
  return Median(runs, [line](const Results& r) { return r.Milliseconds[static_cast<size_t>(line)]; });
}

long MedianPeakKilobytes(const Runs& runs) {
  return std::lround(Median(runs, [](const Results& r) { return static_cast<double>(r.PeakKilobytes); }));
}

// The median of the runs' ratios, each run's SQLite time over its files time.
double MedianRatio(const Runs& files, const Runs& sqlite, int line) {
  std::array<double, kRuns> ratios{};
  for (size_t i = 0; i < ratios.size(); ++i)
    ratios[i] = sqlite[i].Milliseconds[static_cast<size_t>(line)] / files[i].Milliseconds[static_cast<size_t>(line)];
  return bench::Median(ratios);
}

void PrintLine(const char* name, const Runs& files, const Runs& sqlite, int line) {
  std::printf("  %-50s %10.1f %10.1f %8.2f\n", name, MedianMilliseconds(files, line), MedianMilliseconds(sqlite, line),
              MedianRatio(files, sqlite, line));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string pattern = bench::MakeWorkDirectory(argc, argv, "account-files-bench");
  if (pattern.empty()) return 1;
  bool allAtLeastTwice = true;
  for (int n : {5000, 100000}) {
    Runs files, batched, eachAccount;
    for (int run = 0; run < kRuns; ++run) {
      files[static_cast<size_t>(run)] = RunInChild(RunAccountFiles, n, pattern + "/files");
      batched[static_cast<size_t>(run)] = RunInChild(RunSqliteBatched, n, pattern + "/sqlite");
      eachAccount[static_cast<size_t>(run)] = RunInChild(RunSqliteEachAccount, n, pattern + "/sqlite");
    }
    std::printf("N = %d, medians of %d runs\n", n, kRuns);
    std::printf("  %-50s %10s %10s %8s\n", "", "files ms", "SQLite ms", "ratio");
    for (int line = 0; line < kLines; ++line) {
      const bool hasEachAccount = line < kEachAccountLines;
      PrintLine(kLineNames[line], files, batched, line);
      if (hasEachAccount) PrintLine("    SQLite committing each account", files, eachAccount, line);
      // At equal durability: SQLite committing each account where it does
      // so at all, else the one way it runs.
      if (MedianRatio(files, hasEachAccount ? eachAccount : batched, line) < 2.0) allAtLeastTwice = false;
    }
    std::printf("  %-50s %10ld %10ld\n", "peak memory of the process, KB", MedianPeakKilobytes(files),
                MedianPeakKilobytes(batched));
  }
  std::filesystem::remove_all(pattern);
  std::printf("%s\n", allAtLeastTwice ? "every line at least 2 times faster than SQLite at equal durability"
                                      : "NOT every line at least 2 times faster than SQLite at equal durability");
  return 0;
}
