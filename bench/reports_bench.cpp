// The reports at speed, in one run:
//   (e) ComputeAnalysis over N accounts (with its progress number on the
//       screen), against reading the same data file once in record order
//       with GetRec, as line (c) of account_files_bench does;
//   (f) 3 MB of report text (about 1,000 statements) printed through the
//       printer layer into LPT1, a regular file, against writing the same
//       bytes at once.
// for N = 5,000 and N = 100,000.  Every ratio is the median of three runs;
// the goal of (e) is at most 1.5.
//
//   reports_bench [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "host/headless.h"
#include "host/printer_device.h"
#include "kit/window.h"
#include "reports/analysis.h"
#include "reports/printer.h"
#include "store/account_record.h"
#include "store/indexed_files.h"

namespace {

constexpr int kRuns = 3;
constexpr size_t kReportBytes = 3 * 1024 * 1024;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::array<double, kRuns> values) {
  std::sort(values.begin(), values.end());
  return values[kRuns / 2];
}

// A congregation that gives most Sundays: pledges to both funds, gifts on
// every Sunday to the current one.
void MakeDataFile(const std::string& name, int n) {
  store::MakeFile(store::AccountDataFile, name, store::kAccountRecordSize);
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  for (int i = 0; i < n; ++i) {
    store::AccountRecord account;
    account.EnvelopeNumber = std::to_string(i % 10000);
    account.LastName = "Member";
    account.FirstName = "Pat";
    account.Street = std::to_string(100 + i % 900) + " Church Street";
    account.City = "Springfield";
    store::Pledge(account.GeneralFund) = 5 + i % 40;
    store::Pledge(account.BuildingFund) = i % 3 == 0 ? 0 : 2.5;
    for (int s = 1; s <= calendar::CurrentSunday; ++s) {
      store::Gift(account.GeneralFund, s) = 5 + (i + s) % 40;
      store::Gift(account.BuildingFund, s) = (i + s) % 4 == 0 ? 1.25 : 0;
    }
    if (!store::EncodeAccount(account, bytes)) std::abort();
    int32_t record = 0;
    store::AddRec(store::AccountDataFile, record, bytes);
  }
  store::FlushFile(store::AccountDataFile);
}

double ReadInOrder() {
  std::vector<uint8_t> record(store::kAccountRecordSize);
  long sum = 0;
  Clock::time_point start = Clock::now();
  for (int32_t r = 1; r < store::FileRecordCount(store::AccountDataFile); ++r) {
    store::GetRec(store::AccountDataFile, r, record);
    sum += record[store::kGeneralFundOffset];  // the exponent of the pledge
  }
  double ms = Since(start);
  if (sum == 0) std::abort();
  return ms;
}

double Analyse() {
  Clock::time_point start = Clock::now();
  reports::ComputeAnalysis(59, 13, 0, 7);
  double ms = Since(start);
  if (reports::ContributionAnalysis[0].PledgingCount == 0) std::abort();
  return ms;
}

// Lines of statement text, 3 MB in all.
std::vector<std::string> ReportLines() {
  std::vector<std::string> lines;
  size_t bytes = 0;
  for (int i = 0; bytes < kReportBytes; ++i) {
    std::string line = "     " + std::to_string(i % 4 + 1) + "st Quarter       $" + std::to_string(100 + i % 900) +
                       ".00        $" + std::to_string(50 + i % 450) + ".25        $" + std::to_string(i % 77) +
                       ".00        $" + std::to_string(i % 99) + ".50";
    bytes += line.size() + 2;
    lines.push_back(std::move(line));
  }
  return lines;
}

double PrintThroughTheLayer(const std::vector<std::string>& lines) {
  std::filesystem::remove("LPT1");
  reports::OpenPrinter();
  reports::SetPrintLayout("", 0, 80);
  Clock::time_point start = Clock::now();
  for (const std::string& line : lines) reports::PrintLineAt(1, line);
  double ms = Since(start);
  host::ClosePrinterDevice();
  return ms;
}

double WriteAtOnce(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\r\n";
  Clock::time_point start = Clock::now();
  int fd = ::open("ATONCE", O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  if (fd < 0 || ::write(fd, all.data(), all.size()) != static_cast<ssize_t>(all.size())) std::abort();
  ::close(fd);
  return Since(start);
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/reports-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(pattern.c_str());
    return 1;
  }
  std::filesystem::current_path(pattern);
  host::headless::Reset();
  kit::StartKit();
  store::StartAccessLayer();
  host::headless::SetClock({2026, 12, 22, 10, 0, 0, 0});  // Sunday 51: gifts on 51 Sundays
  calendar::ComputeCalendar();

  bool withinGoal = true;
  std::printf("%-52s %10s %10s %8s\n", "", "ms", "base ms", "ratio");
  for (int n : {5000, 100000}) {
    const std::string name = "A" + std::to_string(n) + ".DAT";  // a DOS name
    MakeDataFile(name, n);
    std::array<double, kRuns> reads{}, analyses{}, ratios{};
    for (int run = 0; run < kRuns; ++run) {
      reads[run] = ReadInOrder();
      analyses[run] = Analyse();
      ratios[run] = analyses[run] / reads[run];
    }
    double ratio = Median(ratios);
    if (ratio > 1.5) withinGoal = false;
    std::string line = "(e) ComputeAnalysis, N = " + std::to_string(n) + ", / read in order";
    std::printf("%-52s %10.1f %10.1f %8.2f\n", line.c_str(), Median(analyses), Median(reads), ratio);
    store::EraseDataFile(store::AccountDataFile);
  }

  const std::vector<std::string> lines = ReportLines();
  std::array<double, kRuns> printed{}, atOnce{}, ratios{};
  for (int run = 0; run < kRuns; ++run) {
    printed[run] = PrintThroughTheLayer(lines);
    atOnce[run] = WriteAtOnce(lines);
    ratios[run] = printed[run] / atOnce[run];
  }
  std::printf("%-52s %10.1f %10.1f %8.2f\n", "(f) 3 MB printed into LPT1 / written at once", Median(printed),
              Median(atOnce), Median(ratios));
  std::filesystem::current_path(base);
  std::filesystem::remove_all(pattern);
  std::printf("%s\n", withinGoal ? "ComputeAnalysis within 1.5 times one read of the data file"
                                 : "ComputeAnalysis NOT within 1.5 times one read of the data file");
  return 0;
}
