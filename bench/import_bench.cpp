// tithora-import against the export and the index repair of the same files:
// for N = 10,000 and N = 100,000 accounts, each with gifts on most Sundays
// of a whole year and pledges, an installation is written, exported with
// tithora-export accounts (the file that carries every account and its
// gifts), its indexes repaired as the index repair does it, and the export
// imported into an empty installation with tithora-import accounts.  The
// tools run as built, on the console backend, each in a process of its
// own; their peak memory is the VmHWM of that process.  Each time is the
// median of three runs; the ratio is the import's time divided by the
// export's and the repair's together (the goal: at most 3), and the
// import's peak memory is given at both sizes.  Then the gifts of the
// 10,000 accounts are imported as rows of one gift each, of one Sunday and
// of all 52 (10,000 and 520,000 rows), for the import's peak memory against
// the number of rows (the goal: flat).
//
//   import_bench [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_accounts.h"
#include "bench/bench_support.h"
#include "bench/giving_accounts.h"
#include "shell/config.h"
#include "store/account_file_names.h"
#include "store/data_file.h"
#include "store/index_file.h"
#include "store/index_rebuild.h"
#include "store/indexed_files.h"
#include "store/page_cache.h"
#include "store/records_year.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;

struct Run {
  double Milliseconds = 0;
  double PeakMegabytes = 0;
};

// A tool run in the working directory to its end.
Run RunTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  const auto start = bench::Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Run run{bench::Since(start), static_cast<double>(usage.ru_maxrss) / 1024};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", arguments[0].c_str());
    std::exit(1);
  }
  return run;
}

void WriteConfig() {
  std::array<uint8_t, shell::kConfigRecordSize> bytes{};
  shell::ConfigRecord config;
  config.ChurchName = "GRACE CHAPEL";
  shell::EncodeConfig(config, bytes);
  std::FILE* file = std::fopen(shell::kConfigFileName, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Both indexes made anew from the data file of the working directory, as
// the index repair makes them.
double RepairIndexes() {
  const auto start = bench::Clock::now();
  store::OpenFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
  store::StartIndexRebuild(store::AccountIndex::Name, "");
  store::StartIndexRebuild(store::AccountIndex::Number, "");
  std::array<uint8_t, store::kAccountRecordSize> record{};
  for (int32_t n = 1; n < store::FileRecordCount(store::AccountDataFile); ++n) store::EnterKeysOfRecord(n, record);
  store::CompleteIndexRebuilds("");
  store::CloseIndex(store::NameIndex);
  store::CloseIndex(store::NumberIndex);
  store::CloseFile(store::AccountDataFile);
  return bench::Since(start);
}

// An installation of the working directory: TITHORA.CFG, the year file,
// and the account files, empty or of count accounts.
void WriteInstallation(int count) {
  WriteConfig();
  store::WriteRecordsYear("", 2026);
  bench::WriteGivingAccounts(count, true);
  RepairIndexes();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = bench::MakeWorkDirectory(argc, argv, "import-bench");
  if (directory.empty()) return 1;
  const fs::path base = fs::current_path();
  bench::StartHeadlessAt(2026, 12, 31);

  std::printf("%-8s %10s %10s %10s %17s %15s %15s\n", "N", "export ms", "repair ms", "import ms",
              "import/(ex+rep)", "export VmHWM MB", "import VmHWM MB");
  for (int count : {10000, 100000}) {
    const fs::path source = fs::path(directory) / ("source-" + std::to_string(count));
    const fs::path target = fs::path(directory) / ("target-" + std::to_string(count));
    fs::create_directories(source);
    fs::current_path(source);
    WriteInstallation(count);
    const std::string csv = (source / "accounts.csv").string();
    std::array<double, kRuns> exports{}, repairs{}, imports{};
    double exportPeak = 0, importPeak = 0;
    for (int run = 0; run < kRuns; ++run) {
      fs::current_path(source);
      fs::remove(csv);
      Run exported = RunTool({TITHORA_EXPORT_EXE, "accounts", "-o", csv});
      exports[static_cast<size_t>(run)] = exported.Milliseconds;
      exportPeak = std::max(exportPeak, exported.PeakMegabytes);
      repairs[static_cast<size_t>(run)] = RepairIndexes();
      fs::remove_all(target);
      fs::create_directories(target);
      fs::current_path(target);
      WriteInstallation(0);
      Run imported = RunTool({TITHORA_IMPORT_EXE, "accounts", csv});
      imports[static_cast<size_t>(run)] = imported.Milliseconds;
      importPeak = std::max(importPeak, imported.PeakMegabytes);
    }
    const double exportMs = bench::Median(exports), repairMs = bench::Median(repairs), importMs = bench::Median(imports);
    std::printf("%-8d %10.1f %10.1f %10.1f %17.2f %15.1f %15.1f\n", count, exportMs, repairMs, importMs,
                importMs / (exportMs + repairMs), exportPeak, importPeak);
  }

  // Gifts rows against memory: the 10,000 accounts given to on one Sunday,
  // then on each of the 52, one row a gift.
  std::printf("\n%-8s %10s %12s %15s\n", "gifts of", "rows", "import ms", "import VmHWM MB");
  const fs::path target = fs::path(directory) / "target-10000";
  fs::current_path(target);
  for (int sundays : {1, 52}) {
    const std::string csv = (fs::path(directory) / ("gifts-" + std::to_string(sundays) + ".csv")).string();
    std::FILE* file = std::fopen(csv.c_str(), "w");
    std::fputs("Envelope Number,Sunday,General,Building\n", file);
    for (int s = 1; s <= sundays; ++s)
      for (int i = 1; i <= 10000; ++i)
        std::fprintf(file, "%s,%d,%d.%02d,0.00\n", bench::EnvelopeNumber(i).c_str(), s, i % 90, i % 100);
    std::fclose(file);
    std::array<double, kRuns> times{};
    double peak = 0;
    for (double& time : times) {
      Run imported = RunTool({TITHORA_IMPORT_EXE, "gifts", "--again", csv});
      time = imported.Milliseconds;
      peak = std::max(peak, imported.PeakMegabytes);
    }
    std::printf("%-8d %10d %12.1f %15.1f\n", sundays, sundays * 10000, bench::Median(times), peak);
  }
  fs::current_path(base);
  fs::remove_all(directory);
  return 0;
}
