// The cost of the log-on check that the account indexes are in step with
// the data file (IndexesInStep), beside the rebuild it saves when they
// are, for N = 5,000 and N = 100,000 accounts.  Each figure is the median
// of three runs in this one invocation.
//
//   index_check_bench [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/account_files.h"
#include "store/index_rebuild.h"
#include "store/index_step_check.h"
#include "store/indexed_files.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::array<double, 3> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[1];
}

// N accounts with names shared by a few families.
void MakeAccountFiles(const std::string& dataPath, int n) {
  using namespace store;
  MakeFile(AccountDataFile, dataPath + kDataFileName, kAccountRecordLength);
  for (int i = 1; i <= n; ++i) {
    AccountRecord account;
    account.EnvelopeNumber = std::to_string(i);
    account.LastName = "Family" + std::to_string(i * 7919 % 4001);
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
  if (!IndexesInStep()) {
    std::fprintf(stderr, "the indexes are not in step\n");
    std::exit(1);
  }
  double took = Since(start);
  CloseIndex(NameIndex);
  CloseIndex(NumberIndex);
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/index-check-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(pattern.c_str());
    return 1;
  }
  store::StartAccessLayer();
  std::printf("  %-10s %14s %14s %8s\n", "N", "check ms", "rebuild ms", "ratio");
  for (int n : {5000, 100000}) {
    const std::string dataPath = pattern + "/" + std::to_string(n) + "/";
    std::filesystem::create_directory(dataPath);
    MakeAccountFiles(dataPath, n);
    std::array<double, 3> rebuilds{}, checks{};
    for (size_t run = 0; run < 3; ++run) {
      rebuilds[run] = Rebuild(dataPath);
      checks[run] = Check(dataPath);
    }
    store::CloseFile(store::AccountDataFile);
    double check = Median(checks), rebuild = Median(rebuilds);
    std::printf("  %-10d %14.1f %14.1f %8.2f\n", n, check, rebuild, rebuild / check);
  }
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("  peak memory of the process: %ld KB\n", usage.ru_maxrss);
  std::printf("ratio: rebuild time / check time (medians of three runs)\n");
  std::filesystem::remove_all(pattern);
  return 0;
}
