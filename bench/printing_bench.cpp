// The printing of the program at the cost of its bytes.  Built twice from
// this file: printing_bench on the terminal backend, which it drives in a
// pseudo-terminal of its own as the program runs (the range dialog's F10
// typed into the terminal, the screen drawn while it prints), and
// printing_bench_headless on the headless backend beside it.  Lines:
//   statements and labels of N = 5,000 and N = 100,000 accounts printed by
//   their tasks into LPT1 as a regular file / the same bytes written to a
//   new file at once;
//   statements of 5,000 accounts into LPT1 as a named pipe of one page
//   (4 KB) / of the default size (64 KB), a reader thread keeping up;
//   and, on the terminal build, tithora-export pdf of the statements of
//   100,000 accounts: its time and the peak memory of the process.
// Each time is the median of three runs.
//
//   printing_bench [directory]     printing_bench_headless [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "bench/bench_accounts.h"
#include "bench/bench_support.h"
#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/keys.h"
#include "host/platform.h"
#include "host/printer_device.h"
#include "kit/window.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/account_record.h"
#include "store/indexed_files.h"
#ifdef PRINTING_BENCH_HEADLESS
#include "host/headless.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;
constexpr int kOnePagePipe = 4096;
constexpr char kF10[] = "\x1b[21~";

// On the terminal backend: the pipe on which the benchmark asks the
// process that plays the terminal to type F10, and where results go.
[[maybe_unused]] int typistRequests = -1;
FILE* report = stdout;

void TypeF10() {
#ifdef PRINTING_BENCH_HEADLESS
  host::headless::Type(host::KeyF10);
#else
  char ask = 'K';
  if (::write(typistRequests, &ask, 1) != 1) std::abort();
  // The key is in the terminal before the dialog reads it.
  ::usleep(2000);
#endif
}

void WriteAccounts(int count) {
  store::MakeFile(store::AccountDataFile, store::kDataFileName, store::kAccountRecordLength);
  store::MakeIndex(store::NameIndex, store::kNameIndexFileName, store::kNameKeyLength, true);
  store::MakeIndex(store::NumberIndex, store::kNumberIndexFileName, store::kNumberKeyLength, false);
  store::DataFileOpen = store::NameIndexOpen = store::NumberIndexOpen = true;
  for (int i = 1; i <= count; ++i) {
    store::AccountRecord account;
    account.EnvelopeNumber = bench::EnvelopeNumber(i);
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

double Median(const std::function<double()>& run) {
  std::array<double, kRuns> times{};
  for (double& time : times) time = run();
  return bench::Median(times);
}

// A task over the whole index into a fresh LPT1; its time.
double PrintIntoFreshLpt1(void (*task)(), const std::function<void()>& makeDevice) {
  host::ClosePrinterDevice();
  fs::remove("LPT1");
  makeDevice();
  reports::OpenPrinter();
  reports::SetKeyHook(reports::CancelPrintingHook);
  reports::SetPrintLayout("", 0, 80);
  TypeF10();
  const auto start = bench::Clock::now();
  task();
  const double time = bench::Since(start);
  host::ClosePrinterDevice();
  return time;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double WriteAtOnce(const std::string& bytes) {
  const auto start = bench::Clock::now();
  int fd = ::open("ONCE", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
  const double time = bench::Since(start);
  fs::remove("ONCE");
  return time;
}

void RegularFileLines(int count, const char* name, void (*task)()) {
  const double printing = Median([&] { return PrintIntoFreshLpt1(task, [] {}); });
  const std::string printed = FileBytes("LPT1");
  const double once = Median([&] { return WriteAtOnce(printed); });
  std::fprintf(report, "%-10s N = %-6d %7.1f MB  task %9.1f ms  at once %7.2f ms  ratio %6.1f\n", name, count,
               static_cast<double>(printed.size()) / 1e6, printing, once, printing / once);
  std::fflush(report);
}

// LPT1 as a named pipe of the given size, emptied by a reader thread as
// fast as it comes.
double PrintIntoPipe(int pipeSize) {
  int reader = -1;
  std::atomic<bool> done{false};
  std::thread drain;
  auto makePipe = [&] {
    if (::mkfifo("LPT1", 0600) != 0) std::abort();
    reader = ::open("LPT1", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) std::abort();
    if (pipeSize > 0 && ::fcntl(reader, F_SETPIPE_SZ, pipeSize) != pipeSize) std::abort();
    drain = std::thread([&done, reader] {
      std::array<char, 65536> buffer;
      for (;;) {
        pollfd in{reader, POLLIN, 0};
        ::poll(&in, 1, 10);
        ssize_t n = ::read(reader, buffer.data(), buffer.size());
        if (n <= 0 && done) return;
      }
    });
  };
  const double time = PrintIntoFreshLpt1(reports::PrintStatements, makePipe);
  done = true;
  drain.join();
  ::close(reader);
  return time;
}

#ifndef PRINTING_BENCH_HEADLESS
// tithora-export pdf of the LPT1 there: its time and its peak memory.
void ExportPdfLine(int count) {
  long peakKb = 0;
  const double time = Median([&] {
    const auto start = bench::Clock::now();
    pid_t child = ::fork();
    if (child == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execl(TITHORA_EXPORT_EXE, "tithora-export", "pdf", "LPT1", "-o", "statements.pdf",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    peakKb = std::max(peakKb, usage.ru_maxrss);
    return bench::Since(start);
  });
  std::fprintf(report, "export pdf N = %-6d %7.1f MB  %9.1f ms  %ju pages of PDF %.1f MB  peak memory %.1f MB\n",
               count, static_cast<double>(fs::file_size("LPT1")) / 1e6, time,
               static_cast<uintmax_t>(count / 2), static_cast<double>(fs::file_size("statements.pdf")) / 1e6,
               static_cast<double>(peakKb) / 1024);
  std::fflush(report);
}
#endif

void RunBenchmark() {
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
  ::unsetenv("TITHORA_PRINTER");
  const fs::path base = fs::current_path();
  for (int count : {5000, 100000}) {
    fs::create_directory(base / std::to_string(count));
    fs::current_path(base / std::to_string(count));
    WriteAccounts(count);
    RegularFileLines(count, "statements", reports::PrintStatements);
    RegularFileLines(count, "labels", reports::PrintLabels);
    if (count == 5000) {
      const double onePage = Median([] { return PrintIntoPipe(kOnePagePipe); });
      const double defaultSize = Median([] { return PrintIntoPipe(0); });
      std::fprintf(report, "pipe       N = %-6d one page %9.1f ms  default size %9.1f ms  ratio %5.2f\n", count,
                   onePage, defaultSize, onePage / defaultSize);
      std::fflush(report);
    }
#ifndef PRINTING_BENCH_HEADLESS
    if (count == 100000) {
      PrintIntoFreshLpt1(reports::PrintStatements, [] {});
      ExportPdfLine(count);
    }
#endif
    store::CloseAccountFiles();
    fs::current_path(base);
  }
}

#ifndef PRINTING_BENCH_HEADLESS
// Plays the terminal: empties what the program draws, types F10 when asked,
// and passes the results on.
int PlayTerminal(int master, int requests, int results, pid_t child) {
  std::array<char, 65536> buffer;
  bool resultsOpen = true;
  while (resultsOpen) {
    pollfd fds[3] = {{master, POLLIN, 0}, {requests, POLLIN, 0}, {results, POLLIN, 0}};
    if (::poll(fds, 3, 1000) < 0) continue;
    if ((fds[0].revents & POLLIN) != 0) (void)!::read(master, buffer.data(), buffer.size());
    if ((fds[1].revents & POLLIN) != 0 && ::read(requests, buffer.data(), 1) == 1)
      (void)!::write(master, kF10, sizeof kF10 - 1);
    if ((fds[2].revents & (POLLIN | POLLHUP)) != 0) {
      ssize_t n = ::read(results, buffer.data(), buffer.size());
      if (n > 0) std::fwrite(buffer.data(), 1, static_cast<size_t>(n), stdout);
      else resultsOpen = false;
    }
    std::fflush(stdout);
  }
  // What the program draws at its end.
  for (int i = 0; i < 50; ++i) {
    pollfd out{master, POLLIN, 0};
    if (::poll(&out, 1, 20) <= 0 || ::read(master, buffer.data(), buffer.size()) <= 0) break;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = bench::MakeWorkDirectory(argc, argv, "printing-bench");
  if (directory.empty()) return 1;
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
#ifdef PRINTING_BENCH_HEADLESS
  std::printf("headless backend\n");
  host::headless::Reset();
  host::headless::SetClock({2026, 12, 22, 10, 0, 0, 2});
  RunBenchmark();
#else
  std::printf("terminal backend in a pseudo-terminal (80x25)\n");
  std::fflush(stdout);
  int requests[2];
  int results[2];
  if (::pipe(requests) != 0 || ::pipe(results) != 0) return 1;
  winsize size{25, 80, 0, 0};
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return 1;
  if (child == 0) {
    ::close(requests[0]);
    ::close(results[0]);
    typistRequests = requests[1];
    report = ::fdopen(results[1], "w");
    ::setenv("TERM", "xterm-256color", 1);
    host::StartPlatform();
    RunBenchmark();
    std::fclose(report);
    host::Halt(0);
  }
  ::close(requests[1]);
  ::close(results[1]);
  int status = PlayTerminal(master, requests[0], results[0], child);
  if (status != 0) std::fprintf(stderr, "the benchmark ended with %d\n", status);
#endif
  fs::current_path(previous);
  fs::remove_all(directory);
  return 0;
}
