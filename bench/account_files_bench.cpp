// The account files against SQLite on the same work, each side in a
// process of its own:
//   (a) add N accounts with both keys, then flush;
//   (b) N look-ups by envelope number, each followed by GetRec and PutRec;
//   (c) read every record in record order;
//   (d) rebuild both indexes from the data file;
// for N = 5,000 and 100,000, and 1,000,000 with --large.
//
// The account files write every AddRec and PutRec through to the system at
// once: an account survives a killed program, but not a power cut.  The
// SQLite peer that promises the same is the write-ahead log at
// synchronous=OFF with a transaction per account; beside it come the same
// at synchronous=NORMAL and SQLite batched, all N in one transaction of a
// rollback journal at synchronous=FULL.  For a power cut both sides must
// wait for the disk: the files with FlushFile of the data file (its header
// and fdatasync) after each account, against the write-ahead log at
// synchronous=FULL, a transaction per account (--no-power-cut leaves this
// pair out: at 1,000,000 accounts it takes most of an hour).  (c) is also
// set against one read() pass over the data file in 1 MiB pieces, (d)
// against SQLite's index build on either journal mode, each committed
// durably as the repair commits its indexes.  SQLite's page cache is given
// the room the files' page cache may take.
//
// Every figure is the median of three runs; a ratio is the median of the
// runs' SQLite time over files time (for the read() pass: files time over
// read() time).  At the end the lines where SQLite is ahead are named.
//
//   account_files_bench [--large] [--no-power-cut] [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <fcntl.h>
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
#include <string>
#include <vector>

#include "bench/bench_accounts.h"
#include "bench/bench_support.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"
#include "store/working_set.h"

namespace {

using bench::EnvelopeNumber;
using bench::Mix;

constexpr int kRecordLength = store::kAccountRecordLength;

// What a side measures; a side leaves at 0 what it does not do.
enum Figure { kAdd, kLookUp, kScan, kRebuild, kPlainRead, kFigures };

struct Results {
  std::array<double, kFigures> Milliseconds{};
  long PeakKilobytes = 0;
  long PeakKilobytesBeforeRebuild = 0;  // the files, before the repair and the read() pass
};

long PeakKilobytesSoFar() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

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

// The data file read once with read() in large pieces: what reading the
// records can cost at the least.
double PlainReadMilliseconds(const std::string& path) {
  std::vector<uint8_t> piece(1 << 20);
  Clock::time_point start = Clock::now();
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  long sum = 0;
  ssize_t got;
  while ((got = ::read(fd, piece.data(), piece.size())) > 0) sum += piece[static_cast<size_t>(got) / 2];
  ::close(fd);
  double took = Since(start);
  if (got < 0 || sum < 0) std::abort();
  return took;
}

// syncEachAccount: FlushFile of the data file after each account, so that
// it survives a power cut; else as the program writes (through at once).
Results RunAccountFiles(const Workload& w, const std::string& dir, bool syncEachAccount) {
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
    if (syncEachAccount) FlushFile(AccountDataFile);
  }
  FlushAccountFiles();
  r.Milliseconds[kAdd] = Since(start);

  start = Clock::now();
  for (int k = 0; k < w.N; ++k) {
    int32_t record = 0;
    key = w.NumberKeyOf(w.LookedUp(k));
    FindKey(NumberIndex, record, key);
    if (!AccessOK) std::abort();
    GetRec(AccountDataFile, record, account);
    account[133] = static_cast<uint8_t>(account[133] + 1);
    PutRec(AccountDataFile, record, account);
    if (syncEachAccount) FlushFile(AccountDataFile);
  }
  FlushAccountFiles();
  r.Milliseconds[kLookUp] = Since(start);
  if (syncEachAccount) {
    CloseIndex(NameIndex);
    CloseIndex(NumberIndex);
    CloseFile(AccountDataFile);
    return r;
  }

  r.PeakKilobytesBeforeRebuild = PeakKilobytesSoFar();
  // The scan and the read() pass each come after a whole pass over the
  // file, so that neither finds it fresher in the processor's caches.
  PlainReadMilliseconds(dat);
  start = Clock::now();
  long accounts = 0;
  for (int32_t record = 1; record < FileRecordCount(AccountDataFile); ++record) {
    GetRec(AccountDataFile, record, account);
    if (IsAccount(account)) accounts += account[133];
  }
  r.Milliseconds[kScan] = Since(start);
  if (accounts == 0) std::abort();
  r.Milliseconds[kPlainRead] = PlainReadMilliseconds(dat);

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
  r.Milliseconds[kRebuild] = Since(start);

  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
  CloseFile(AccountDataFile);
  return r;
}

Results RunFiles(const Workload& w, const std::string& dir) { return RunAccountFiles(w, dir, false); }
Results RunFilesSynced(const Workload& w, const std::string& dir) { return RunAccountFiles(w, dir, true); }

// ---- SQLite ------------------------------------------------------------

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

// SQLite's page cache as large as the bound of the files' page cache
// (store/working_set.h), instead of its default of 2 MiB.
const std::string kEqualCache = "PRAGMA cache_size=-" + std::to_string(store::kPageCacheBytes / 1024) + ";";

// How a SQLite peer keeps and commits the accounts of (a) and (b).
struct SqlitePeer {
  const char* Pragmas;
  bool Batched;  // all N in one transaction, else one per account
  // The figures after (a) and (b): the scan (c) and the index build (d),
  // the latter after these pragmas.
  bool ScanAndRebuild;
  const char* RebuildPragmas;
};

// SQLite as it comes: a rollback journal and durable commits.
constexpr SqlitePeer kBatched{"PRAGMA synchronous=FULL;", true, true, ""};
// What the files promise: a commit survives a killed program.  The index
// build after it is committed durably, as the repair commits its indexes.
constexpr SqlitePeer kWalOff{"PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;", false, true,
                             "PRAGMA synchronous=FULL;"};
constexpr SqlitePeer kWalNormal{"PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", false, false, ""};
// What a power cut needs.
constexpr SqlitePeer kWalFull{"PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", false, false, ""};

Results RunSqlite(const Workload& w, const std::string& dir, const SqlitePeer& peer) {
  Results r;
  sqlite3* db = nullptr;
  Check(sqlite3_open((dir + "/accounts.sqlite").c_str(), &db), db);
  Exec(db, peer.Pragmas);
  // The memory the index files' page cache may take.
  Exec(db, kEqualCache.c_str());
  Exec(db,
       "CREATE TABLE accounts(id INTEGER PRIMARY KEY, nbr TEXT NOT NULL, name TEXT NOT NULL, rec BLOB NOT NULL);"
       "CREATE UNIQUE INDEX accounts_nbr ON accounts(nbr);"
       "CREATE INDEX accounts_name ON accounts(name);");
  std::vector<uint8_t> account(kRecordLength);

  Clock::time_point start = Clock::now();
  if (peer.Batched) Exec(db, "BEGIN");  // else each INSERT commits by itself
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
  if (peer.Batched) Exec(db, "COMMIT");
  r.Milliseconds[kAdd] = Since(start);

  start = Clock::now();
  if (peer.Batched) Exec(db, "BEGIN");
  sqlite3_stmt* select = Prepare(db, "SELECT id, rec FROM accounts WHERE nbr = ?");
  sqlite3_stmt* update = Prepare(db, "UPDATE accounts SET rec = ? WHERE id = ?");
  for (int k = 0; k < w.N; ++k) {
    if (!peer.Batched) Exec(db, "BEGIN");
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
    if (!peer.Batched) Exec(db, "COMMIT");
  }
  sqlite3_finalize(select);
  sqlite3_finalize(update);
  if (peer.Batched) Exec(db, "COMMIT");
  r.Milliseconds[kLookUp] = Since(start);
  if (!peer.ScanAndRebuild) {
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
  r.Milliseconds[kScan] = Since(start);
  if (accounts == 0) std::abort();

  Exec(db, peer.RebuildPragmas);
  start = Clock::now();
  Exec(db,
       "BEGIN; DROP INDEX accounts_nbr; DROP INDEX accounts_name;"
       "CREATE UNIQUE INDEX accounts_nbr ON accounts(nbr);"
       "CREATE INDEX accounts_name ON accounts(name); COMMIT;");
  r.Milliseconds[kRebuild] = Since(start);
  sqlite3_close(db);
  return r;
}

Results RunBatched(const Workload& w, const std::string& dir) { return RunSqlite(w, dir, kBatched); }
Results RunWalOff(const Workload& w, const std::string& dir) { return RunSqlite(w, dir, kWalOff); }
Results RunWalNormal(const Workload& w, const std::string& dir) { return RunSqlite(w, dir, kWalNormal); }
Results RunWalFull(const Workload& w, const std::string& dir) { return RunSqlite(w, dir, kWalFull); }

// ---- Running and reporting -------------------------------------------------

using Side = Results (*)(const Workload&, const std::string&);

// Runs one side in a child process and reads its results back.
Results RunInChild(Side side, int n, const std::string& dir) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) std::exit(1);
  std::fflush(stdout);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::filesystem::create_directory(dir);
    Results r = side(Workload{n}, dir);
    r.PeakKilobytes = PeakKilobytesSoFar();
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
using Runs = std::array<Results, kRuns>;

Runs RunThreeTimes(Side side, int n, const std::string& dir) {
  Runs runs;
  for (Results& r : runs) r = RunInChild(side, n, dir);
  return runs;
}

double MedianMilliseconds(const Runs& runs, Figure figure) {
  std::array<double, kRuns> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = runs[i].Milliseconds[figure];
  return bench::Median(values);
}

long MedianKilobytes(const Runs& runs, long Results::*peak) {
  std::array<double, kRuns> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(runs[i].*peak);
  return std::lround(bench::Median(values));
}

// The median of the runs' ratios, each run's slower-side time over the
// other's: peer over files, or files over the plain read.
double MedianRatio(const Runs& numerator, Figure top, const Runs& denominator, Figure bottom) {
  std::array<double, kRuns> ratios{};
  for (size_t i = 0; i < ratios.size(); ++i)
    ratios[i] = numerator[i].Milliseconds[top] / denominator[i].Milliseconds[bottom];
  return bench::Median(ratios);
}

struct Comparison {
  const char* Line;  // (a) .. (d)
  const char* Name;
  const Runs* Files;
  Figure FilesFigure;
  const Runs* Peer;
  Figure PeerFigure;
  double Goal;         // the ratio to reach, 0 for none
  bool PeerOverFiles;  // else files over peer: smaller is better
};

std::vector<std::string> sqliteAhead;
std::vector<std::string> goalsMissed;

void Print(int n, const Comparison& c) {
  const double files = MedianMilliseconds(*c.Files, c.FilesFigure);
  const double peer = MedianMilliseconds(*c.Peer, c.PeerFigure);
  const double ratio = c.PeerOverFiles ? MedianRatio(*c.Peer, c.PeerFigure, *c.Files, c.FilesFigure)
                                       : MedianRatio(*c.Files, c.FilesFigure, *c.Peer, c.PeerFigure);
  std::printf("  %-58s %10.1f %10.1f %8.2f", c.Name, files, peer, ratio);
  const bool met = c.Goal == 0 || (c.PeerOverFiles ? ratio >= c.Goal : ratio <= c.Goal);
  if (c.Goal != 0) std::printf("  goal %s%.1f%s", c.PeerOverFiles ? ">= " : "<= ", c.Goal, met ? "" : "  MISSED");
  std::printf("\n");
  std::string name = c.Name;
  name.erase(0, name.find_first_not_of(' '));
  const std::string where = "N = " + std::to_string(n) + ", " + c.Line + " " + name;
  if (c.PeerOverFiles && ratio < 1.0) sqliteAhead.push_back(where);
  if (!met) goalsMissed.push_back(where);
}

void RunAtSize(int n, bool powerCut, const std::string& pattern) {
  const std::string filesDir = pattern + "/files", sqliteDir = pattern + "/sqlite";
  const Runs files = RunThreeTimes(RunFiles, n, filesDir);
  const Runs batched = RunThreeTimes(RunBatched, n, sqliteDir);
  const Runs walOff = RunThreeTimes(RunWalOff, n, sqliteDir);
  const Runs walNormal = RunThreeTimes(RunWalNormal, n, sqliteDir);
  Runs filesSynced{}, walFull{};
  if (powerCut) {
    filesSynced = RunThreeTimes(RunFilesSynced, n, filesDir);
    walFull = RunThreeTimes(RunWalFull, n, sqliteDir);
  }
  // The goals at a congregation's sizes and beyond; at 5,000 only (c).
  const bool large = n >= 100000;
  std::printf("N = %d, medians of %d runs\n", n, kRuns);
  std::printf("  %-58s %10s %10s %8s\n", "", "files ms", "other ms", "ratio");
  for (Figure line : {kAdd, kLookUp}) {
    const char* letter = line == kAdd ? "(a)" : "(b)";
    std::printf("  %s %s\n", letter,
                line == kAdd ? "add N accounts, both keys, flush" : "N look-ups by number + GetRec + PutRec");
    Print(n, {letter, "    SQLite batched in one transaction", &files, line, &batched, line, large ? 1.5 : 0.0, true});
    Print(n, {letter, "    SQLite a transaction per account, WAL, sync OFF", &files, line, &walOff, line,
              large ? 3.0 : 0.0, true});
    Print(n, {letter, "    SQLite a transaction per account, WAL, sync NORMAL", &files, line, &walNormal, line, 0.0,
              true});
    if (powerCut)
      Print(n, {letter, "    files FlushFile per account / SQLite WAL, sync FULL", &filesSynced, line, &walFull, line,
                0, true});
  }
  std::printf("  (c) read every record in order\n");
  Print(n, {"(c)", "    SQLite, in id order", &files, kScan, &batched, kScan, 2, true});
  Print(n, {"(c)", "    one read() pass over the data file (files / read())", &files, kScan, &files, kPlainRead, 1.3,
            false});
  std::printf("  (d) rebuild both indexes from the data file\n");
  Print(n, {"(d)", "    SQLite index build, rollback journal", &files, kRebuild, &batched, kRebuild, large ? 1.5 : 0.0,
            true});
  Print(n, {"(d)", "    SQLite index build, write-ahead log", &files, kRebuild, &walOff, kRebuild, large ? 1.5 : 0.0,
            true});
  std::printf("  %-58s %10ld %10ld\n", "peak memory of the process, KB (SQLite batched)",
              MedianKilobytes(files, &Results::PeakKilobytes), MedianKilobytes(batched, &Results::PeakKilobytes));
  std::printf("  %-58s %10ld\n", "    the files' peak before the repair, KB",
              MedianKilobytes(files, &Results::PeakKilobytesBeforeRebuild));
}

}  // namespace

int main(int argc, char** argv) {
  bool largest = false, powerCut = true;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) {
      largest = true;
    } else if (std::strcmp(argv[i], "--no-power-cut") == 0) {
      powerCut = false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  const std::string pattern =
      bench::MakeWorkDirectory(static_cast<int>(rest.size()), rest.data(), "account-files-bench");
  if (pattern.empty()) return 1;
  std::vector<int> sizes{5000, 100000};
  if (largest) sizes.push_back(1000000);
  for (int n : sizes) RunAtSize(n, powerCut, pattern);
  std::filesystem::remove_all(pattern);
  std::printf("SQLite ahead (ratio below 1):%s\n", sqliteAhead.empty() ? " nowhere" : "");
  for (const std::string& line : sqliteAhead) std::printf("  %s\n", line.c_str());
  std::printf("goals missed:%s\n", goalsMissed.empty() ? " none" : "");
  for (const std::string& line : goalsMissed) std::printf("  %s\n", line.c_str());
  return 0;
}
