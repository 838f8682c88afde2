// The cost of the log-on check of the account files (the indexes in step
// with the data file, its free list sound: CheckAccountFilesStep), beside
// one scan of the data file (every record read in order through the file
// layer, as the program's readers do it), one read() of the whole file in
// large blocks, and the rebuild the check saves, for N = 5,000 and
// 100,000 accounts, and 1,000,000 with --million.  Each figure is the
// median of three runs in this one invocation; the ratios are the check's
// time over the scan's and over the read's.
//
//   index_check_bench [--million] [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>

#include <cstring>

#include "bench/bench_accounts.h"
#include "bench/bench_support.h"
#include "store/account_files.h"
#include "store/index_rebuild.h"
#include "store/index_step_check.h"
#include "store/indexed_files.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Since;

// N accounts with names shared by a few families, each with an envelope
// number of its own.
void MakeAccountFiles(const std::string& dataPath, int n) {
  using namespace store;
  MakeFile(AccountDataFile, dataPath + kDataFileName, kAccountRecordLength);
  for (int i = 1; i <= n; ++i) {
    AccountRecord account;
    account.EnvelopeNumber = bench::EnvelopeNumber(i);
    account.LastName = "Family" + std::to_string(static_cast<int64_t>(i) * 7919 % 4001);
    std::array<uint8_t, kAccountRecordSize> record{};
    if (!EncodeAccount(account, record)) std::abort();
    int32_t r = 0;
    AddRec(AccountDataFile, r, record);
  }
  FlushFile(AccountDataFile);
}

double Rebuild(const std::string& dataPath) {
  using namespace store;
  Clock::time_point start = Clock::now();
  StartIndexRebuild(AccountIndex::Name, dataPath);
  StartIndexRebuild(AccountIndex::Number, dataPath);
  std::array<uint8_t, kAccountRecordSize> record{};
  for (int32_t r = 1; r < FileRecordCount(AccountDataFile); ++r) EnterKeysOfRecord(r, record);
  CompleteIndexRebuilds(dataPath);
  double took = Since(start);
  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
  return took;
}

// The check as the log-on runs it, on files just opened.
double Check(const std::string& dataPath) {
  using namespace store;
  CloseFile(AccountDataFile);
  Clock::time_point start = Clock::now();
  OpenFile(AccountDataFile, dataPath + kDataFileName, kAccountRecordLength);
  OpenIndex(NameIndex, dataPath + kNameIndexFileName, kNameKeyLength, true);
  OpenIndex(NumberIndex, dataPath + kNumberIndexFileName, kNumberKeyLength, false);
  StepFindings findings = CheckAccountFilesStep(AccountDataFile.Fd, NameIndex.File.Fd, NumberIndex.File.Fd);
  if (!findings.IndexesInStep() || !findings.FreeListSound || findings.DataGone()) {
    std::fprintf(stderr, "the account files are not in step\n");
    std::exit(1);
  }
  double took = Since(start);
  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
  return took;
}

// Every record of the data file read in order through the file layer.
double Scan(const std::string& dataPath) {
  using namespace store;
  CloseFile(AccountDataFile);
  Clock::time_point start = Clock::now();
  OpenFile(AccountDataFile, dataPath + kDataFileName, kAccountRecordLength);
  int64_t accounts = 0;
  for (int32_t r = 1; r < FileRecordCount(AccountDataFile); ++r)
    if (ViewRec(AccountDataFile, r)[0] == 0) ++accounts;
  double took = Since(start);
  if (accounts == 0) std::abort();
  return took;
}

// The whole data file read at once, in blocks of 1 MiB.
double ReadWhole(const std::string& dataPath) {
  Clock::time_point start = Clock::now();
  int fd = ::open((dataPath + store::kDataFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  std::vector<char> block(1 << 20);
  uint64_t zeros = 0;
  ssize_t got;
  while ((got = ::read(fd, block.data(), block.size())) > 0) zeros += block[0] == 0;
  ::close(fd);
  double took = Since(start);
  if (got < 0 || zeros == 0) std::abort();
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  bool million = argc > 1 && std::strcmp(argv[1], "--million") == 0;
  if (million) {
    --argc;
    ++argv;
  }
  const std::string pattern = bench::MakeWorkDirectory(argc, argv, "index-check-bench");
  if (pattern.empty()) return 1;
  store::StartAccessLayer();
  std::printf("  %-10s %10s %10s %10s %11s %12s %12s\n", "N", "check ms", "scan ms", "read ms", "rebuild ms",
              "check/scan", "check/read");
  std::vector<int> sizes = {5000, 100000};
  if (million) sizes.push_back(1000000);
  for (int n : sizes) {
    const std::string dataPath = pattern + "/" + std::to_string(n) + "/";
    std::filesystem::create_directory(dataPath);
    MakeAccountFiles(dataPath, n);
    std::array<double, 3> rebuilds{}, checks{}, scans{}, reads{};
    for (size_t run = 0; run < 3; ++run) {
      rebuilds[run] = Rebuild(dataPath);
      checks[run] = Check(dataPath);
      scans[run] = Scan(dataPath);
      reads[run] = ReadWhole(dataPath);
    }
    store::CloseFile(store::AccountDataFile);
    double check = Median(checks), scan = Median(scans), read = Median(reads), rebuild = Median(rebuilds);
    std::printf("  %-10d %10.1f %10.1f %10.1f %11.1f %12.2f %12.2f\n", n, check, scan, read, rebuild,
                check / scan, check / read);
    std::filesystem::remove_all(dataPath);
  }
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("  peak memory of the process: %ld KB\n", usage.ru_maxrss);
  std::printf("ratios: the check's time over one scan of the data file, and over one read() of it "
              "(medians of three runs)\n");
  std::filesystem::remove_all(pattern);
  return 0;
}
