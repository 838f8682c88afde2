// Statements of contributions for N = 5,000 accounts, printed by the
// statements task into LPT1 as a regular file, against reading the same
// accounts once in number-index order (NextKey, GetRec, decoding into the
// account in memory).  Prints both times and the ratio statements time /
// reading time, each the median of three runs.
//
//   statements_bench [directory]
//
// The task runs on the headless backend: the range dialog takes its F10
// from a key script, and the key test before each printed character costs
// what it costs there.  The files go to a new directory inside the one
// given (default: the system's temporary directory) and are removed at the
// end.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/bench_support.h"
#include "calendar/calendar.h"
#include "host/headless.h"
#include "host/keys.h"
#include "host/printer_device.h"
#include "kit/window.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "shell/core/color_scheme.h"
#include "shell/core/config.h"
#include "store/account_files.h"
#include "store/account_record.h"
#include "store/indexed_files.h"

namespace {

constexpr int kAccounts = 5000;
constexpr int kRuns = 3;

std::array<double, kRuns> RunMilliseconds(const std::function<void()>& work) {
  std::array<double, kRuns> runs{};
  for (double& run : runs) {
    const auto start = bench::Clock::now();
    work();
    run = bench::Since(start);
  }
  return runs;
}

// Accounts 1..N with an address, pledges to both funds and a gift to each
// fund on every Sunday so far.
void WriteAccounts() {
  for (int i = 1; i <= kAccounts; ++i) {
    store::AccountRecord account;
    account.EnvelopeNumber = std::to_string(i);
    account.LastName = "Member" + std::to_string(i % 97);
    account.FirstName = "Given";
    account.Street = std::to_string(i) + " Church Street";
    account.City = "Springfield";
    account.State = "IL";
    account.Zip = "62701";
    store::Pledge(account.GeneralFund) = 10 + i % 40;
    store::Pledge(account.BuildingFund) = 5;
    for (int s = 1; s <= calendar::CurrentSunday; ++s) {
      store::Gift(account.GeneralFund, s) = 10 + (i + s) % 30;
      store::Gift(account.BuildingFund, s) = 2.5;
    }
    std::array<uint8_t, store::kAccountRecordSize> bytes{};
    if (!store::EncodeAccount(account, bytes)) std::abort();
    int32_t record = 0;
    store::AddRec(store::AccountDataFile, record, bytes);
    std::string nameKey = store::MakeKey(account.LastName, store::kNameKeyKind);
    store::AddKey(store::NameIndex, record, nameKey);
    std::string numberKey = store::MakeKey(account.EnvelopeNumber, store::kNumberKeyKind);
    store::AddKey(store::NumberIndex, record, numberKey);
  }
  store::FlushAccountFiles();
}

void ReadInNumberOrder() {
  std::array<uint8_t, store::kAccountRecordSize> bytes{};
  std::string key;
  int read = 0;
  store::ResetIndexPosition(store::NumberIndex);
  for (;;) {
    store::NextKey(store::NumberIndex, store::CurrentRecordNumber, key);
    if (!store::AccessOK) break;
    store::GetRec(store::AccountDataFile, store::CurrentRecordNumber, bytes);
    store::CurrentAccount = store::DecodeAccount(bytes);
    ++read;
  }
  if (read != kAccounts) std::abort();
}

// The whole index, from the dialog's defaults, into a fresh LPT1.
void PrintAllStatements() {
  host::ClosePrinterDevice();
  std::filesystem::remove("LPT1");
  reports::OpenPrinter();
  reports::SetKeyHook(reports::CancelPrintingHook);
  reports::SetPrintLayout("", 0, 80);
  host::headless::Type(host::KeyF10);
  reports::PrintStatements();
  host::FlushPrinterDevice();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path directory = bench::MakeWorkDirectory(argc, argv, "statements-bench");
  if (directory.empty()) return 1;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);

  host::headless::Reset();
  host::headless::SetClock({2026, 12, 22, 10, 0, 0, 2});
  kit::StartKit();
  store::StartAccessLayer();
  shell::ChooseColorScheme();
  calendar::ComputeCalendar();
  shell::Config.ChurchName = "First Church of Springfield";
  shell::Config.ChurchStreet = "100 Church St";
  shell::Config.ChurchCity = "Springfield";
  shell::Config.ChurchState = "IL";
  shell::Config.ChurchZip = "62701";
  shell::Config.ChurchPhone = "555-1234";
  shell::DataPath = "";
  store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
  store::MakeIndex(store::NameIndex, store::kNameIndexFileName, store::kNameKeyLength, true);
  store::MakeIndex(store::NumberIndex, store::kNumberIndexFileName, store::kNumberKeyLength, false);
  store::DataFileOpen = store::NameIndexOpen = store::NumberIndexOpen = true;
  WriteAccounts();

  const std::array<double, kRuns> reading = RunMilliseconds(ReadInNumberOrder);
  const std::array<double, kRuns> printing = RunMilliseconds(PrintAllStatements);
  std::array<double, kRuns> ratios{};
  for (size_t i = 0; i < ratios.size(); ++i) ratios[i] = printing[i] / reading[i];
  const auto printed = std::filesystem::file_size("LPT1");

  store::CloseAccountFiles();
  host::ClosePrinterDevice();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);

  std::printf("N = %d accounts, %ju bytes of statements, medians of %d runs\n", kAccounts,
              static_cast<uintmax_t>(printed), kRuns);
  std::printf("read in number-index order   %9.2f ms\n", bench::Median(reading));
  std::printf("print statements into LPT1   %9.2f ms\n", bench::Median(printing));
  std::printf("ratio statements / reading   %9.1f\n", bench::Median(ratios));
  return 0;
}
