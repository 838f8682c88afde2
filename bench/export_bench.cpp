// tithora-export against the plain reading of the data file it starts from:
//   read     every record of TITHORA.DAT through the file layer (GetRec), as
//            line (c) of account_files_bench reads it;
//   decoded  every record read into CurrentAccount (ReadCurrentAccount);
//   accounts the accounts CSV of those accounts, written to a new file as
//            tithora-export writes the file -o names;
//   sundays  the Sundays CSV, written the same way;
// for N = 5,000 and N = 100,000 accounts, each with gifts on most Sundays
// of the year to date, added in envelope-number order and, for N =
// 100,000, once more in an order unrelated to it (the rows are then
// sorted).  Each time is the median of five runs; the ratios are the
// export's time divided by the time of the plain read (/read) and of the
// decoding read (/decoded).
//
//   export_bench [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/bench_support.h"
#include "bench/giving_accounts.h"
#include "export/accounts_csv.h"
#include "export/output.h"
#include "export/sundays_csv.h"
#include "host/exit_codes.h"
#include "installation/installation.h"
#include "store/data_file.h"
#include "store/page_cache.h"

namespace {

constexpr int kRuns = 5;

// As tithora-export writes the result of a command to the file -o names.
void WriteResult(const std::string& name, const std::function<void(const std::function<void(std::string_view)>&)>& make) {
  exporter::Output output;
  std::string problem;
  if (!exporter::OpenOutput(name, false, output, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(1);
  }
  make([&output](std::string_view piece) { exporter::WriteOutput(output, piece); });
  if (!exporter::CloseOutput(output, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(1);
  }
}

// Each export goes to a new file: putting it over the 70 MB of the one
// before would add the freeing of those.
std::function<void()> Removing(const std::string& name) {
  return [name] { std::filesystem::remove(name); };
}

// before runs ahead of each run, outside its time.
double MedianMilliseconds(const std::function<void()>& work, const std::function<void()>& before = [] {}) {
  std::array<double, kRuns> times{};
  for (double& time : times) {
    before();
    std::string problem;
    const auto start = bench::Clock::now();
    if (installation::OpenAccountData("", problem) != host::kExitNormal) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      std::exit(1);
    }
    work();
    installation::CloseAccountData();
    time = bench::Since(start);
  }
  return bench::Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::string directory = bench::MakeWorkDirectory(argc, argv, "export-bench");
  if (directory.empty()) return 1;
  const fs::path base = fs::current_path();
  fs::current_path(directory);
  bench::StartHeadlessAt(2026, 12, 22);

  std::printf("%-8s %-9s %7s %8s %11s %12s %11s %14s %17s %13s %16s\n", "N", "order", "file MB", "read ms",
              "decoded ms", "accounts ms", "sundays ms", "accounts/read", "accounts/decoded", "sundays/read",
              "sundays/decoded");
  struct Line {
    int Count;
    bool InEnvelopeOrder;
  };
  for (Line line : {Line{5000, true}, Line{100000, true}, Line{100000, false}}) {
    int count = line.Count;
    bench::WriteGivingAccounts(count, line.InEnvelopeOrder);
    double read = MedianMilliseconds([] {
      std::array<uint8_t, store::kAccountRecordSize> record{};
      uint32_t sum = 0;
      for (int32_t r = 1; r < store::FileRecordCount(store::AccountDataFile); ++r) {
        store::GetRec(store::AccountDataFile, r, record);
        sum += record[store::kGeneralFundOffset];
      }
      if (sum == 1) std::puts("");
    });
    double decoded = MedianMilliseconds([] {
      double sum = 0;
      installation::ForEachAccount([&](int32_t, const store::AccountRecord& a) { sum += a.GeneralFund[1]; });
      if (sum < 0) std::puts("");
    });
    double accounts = MedianMilliseconds(
        [] { WriteResult("accounts.csv", [](const auto& write) { exporter::WriteAccountsCsv(write); }); },
        Removing("accounts.csv"));
    double sundays = MedianMilliseconds(
        [] {
          WriteResult("sundays.csv",
                      [](const auto& write) { write(exporter::SundaysCsv(exporter::ComputeSundayTotals())); });
        },
        Removing("sundays.csv"));
    std::printf("%-8d %-9s %7.1f %8.1f %11.1f %12.1f %11.1f %14.2f %17.2f %13.2f %16.2f\n", count,
                line.InEnvelopeOrder ? "envelope" : "mixed", static_cast<double>(fs::file_size("TITHORA.DAT")) / 1e6,
                read, decoded, accounts, sundays, accounts / read, accounts / decoded, sundays / read,
                sundays / decoded);
  }
  fs::current_path(base);
  fs::remove_all(directory);
  return 0;
}
