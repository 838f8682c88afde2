// The printing of the program at the cost of its bytes.  Built twice from
// this file: printing_bench on the terminal backend, which it drives in a
// pseudo-terminal of its own as the program runs (the range dialog's F10
// typed into the terminal, the screen drawn while it prints), and
// printing_bench_headless on the headless backend beside it.  Lines:
//   statements and labels of N = 5,000 and N = 100,000 accounts printed by
//   their tasks into LPT1 as a regular file / the same bytes written to a
//   new file at once;
//   the same into LPT1 as a named pipe of the default size (64 KB) / the
//   same bytes written at once into a pipe, a reader thread keeping up with
//   each;
//   statements of 5,000 accounts into a named pipe of one page (4 KB) / of
//   the default size;
//   and, on the terminal build, tithora-export pdf and statements of the
//   statements of 100,000 accounts: their time and the peak memory of the
//   process (its high-water mark VmHWM, read when it ends).
// Each time is the median of three runs, but that of statements (one run:
// it writes 100,001 files).
//
//   printing_bench [directory]     printing_bench_headless [directory]
//
// The files go to a new directory inside the one given (default: the
// system's temporary directory) and are removed at the end.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ptrace.h>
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
#include <vector>

#include "bench/bench_accounts.h"
#include "bench/bench_support.h"
#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/io.h"
#include "host/keys.h"
#include "host/platform.h"
#include "host/printer_device.h"
#include "kit/window.h"
#include "shell/config.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "store/account_files.h"
#include "store/account_record.h"
#include "store/indexed_files.h"
#include "store/records_year.h"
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

// The configuration and the records' year, so that tithora-export finds
// an installation here.
void WriteInstallationFiles() {
  int fd = ::open(shell::kConfigFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || !shell::WriteConfigRecord(fd, shell::Config)) std::abort();
  ::close(fd);
  if (!store::WriteRecordsYear("", calendar::RecordsYear)) std::abort();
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

// A reader thread that empties the pipe as fast as it fills, until done.
struct PipeReader {
  int Fd = -1;
  std::atomic<bool> Done{false};
  std::thread Drain;

  void Start(int fd) {
    Fd = fd;
    Drain = std::thread([this] {
      std::array<char, 65536> buffer;
      for (;;) {
        pollfd in{Fd, POLLIN, 0};
        ::poll(&in, 1, 10);
        ssize_t n = ::read(Fd, buffer.data(), buffer.size());
        if (n <= 0 && Done) return;
      }
    });
  }
  void Stop() {
    Done = true;
    Drain.join();
    ::close(Fd);
  }
};

// LPT1 as a named pipe of the given size (0: the default), emptied by a
// reader thread as fast as it comes.
double PrintIntoPipe(void (*task)(), int pipeSize) {
  PipeReader reader;
  auto makePipe = [&] {
    if (::mkfifo("LPT1", 0600) != 0) std::abort();
    int fd = ::open("LPT1", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) std::abort();
    if (pipeSize > 0 && ::fcntl(fd, F_SETPIPE_SZ, pipeSize) != pipeSize) std::abort();
    reader.Start(fd);
  };
  const double time = PrintIntoFreshLpt1(task, makePipe);
  reader.Stop();
  return time;
}

// The bytes written at once into a pipe of the default size, a reader
// thread emptying it.
double ThroughPipeAtOnce(const std::string& bytes) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) std::abort();
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  PipeReader reader;
  reader.Start(ends[0]);
  const auto start = bench::Clock::now();
  if (!host::WriteAll(ends[1], {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) std::abort();
  ::close(ends[1]);
  const double time = bench::Since(start);
  reader.Stop();
  return time;
}

void TaskLines(int count, const char* name, void (*task)()) {
  const double printing = Median([&] { return PrintIntoFreshLpt1(task, [] {}); });
  const std::string printed = FileBytes("LPT1");
  const double once = Median([&] { return WriteAtOnce(printed); });
  std::fprintf(report, "%-10s N = %-6d %7.1f MB  file: task %9.1f ms  at once %7.2f ms  ratio %6.1f\n", name, count,
               static_cast<double>(printed.size()) / 1e6, printing, once, printing / once);
  const double intoPipe = Median([&] { return PrintIntoPipe(task, 0); });
  const double throughPipe = Median([&] { return ThroughPipeAtOnce(printed); });
  std::fprintf(report, "%-10s N = %-6d %7.1f MB  pipe: task %9.1f ms  at once %7.2f ms  ratio %6.1f\n", name, count,
               static_cast<double>(printed.size()) / 1e6, intoPipe, throughPipe, intoPipe / throughPipe);
  std::fflush(report);
}

#ifndef PRINTING_BENCH_HEADLESS
// The high-water mark of a process's memory (VmHWM), in KB.
long HighWaterMarkKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Runs tithora-export with the arguments, its output to /dev/null; its
// time, and in peakKb its VmHWM, read as it exits (traced, so that the
// memory is still there and none of this process's is counted).
double RunExport(const std::vector<const char*>& arguments, long& peakKb) {
  std::vector<const char*> argv = {"tithora-export"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(nullptr);
  const auto start = bench::Clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execv(TITHORA_EXPORT_EXE, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);  // stopped at the exec
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
  ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
  for (;;) {
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    int signal = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
      peakKb = std::max(peakKb, HighWaterMarkKb(child));
    else
      signal = WSTOPSIG(status);
    ::ptrace(PTRACE_CONT, child, nullptr, signal);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return bench::Since(start);
}

// tithora-export pdf of the LPT1 there, and statements of the accounts:
// their time and peak memory.
void ExportLines(int count) {
  long pdfPeakKb = 0;
  const double pdfTime = Median([&] { return RunExport({"pdf", "LPT1", "-o", "statements.pdf"}, pdfPeakKb); });
  std::fprintf(report, "export pdf N = %-6d %7.1f MB  %9.1f ms  %ju pages of PDF %.1f MB  peak memory %.1f MB\n",
               count, static_cast<double>(fs::file_size("LPT1")) / 1e6, pdfTime,
               static_cast<uintmax_t>(count / 2), static_cast<double>(fs::file_size("statements.pdf")) / 1e6,
               static_cast<double>(pdfPeakKb) / 1024);
  // One run: it writes 100,001 files.
  long statementsPeakKb = 0;
  const double statementsTime = RunExport({"statements", "-o", "mail"}, statementsPeakKb);
  std::fprintf(report, "export statements N = %-6d %9.1f ms  statements.pdf %.1f MB  peak memory %.1f MB\n", count,
               statementsTime, static_cast<double>(fs::file_size("mail/statements.pdf")) / 1e6,
               static_cast<double>(statementsPeakKb) / 1024);
  fs::remove_all("mail");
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
    WriteInstallationFiles();
    TaskLines(count, "statements", reports::PrintStatements);
    TaskLines(count, "labels", reports::PrintLabels);
    if (count == 5000) {
      const double onePage = Median([] { return PrintIntoPipe(reports::PrintStatements, kOnePagePipe); });
      const double defaultSize = Median([] { return PrintIntoPipe(reports::PrintStatements, 0); });
      std::fprintf(report, "pipe       N = %-6d one page %9.1f ms  default size %9.1f ms  ratio %5.2f\n", count,
                   onePage, defaultSize, onePage / defaultSize);
      std::fflush(report);
    }
#ifndef PRINTING_BENCH_HEADLESS
    if (count == 100000) {
      PrintIntoFreshLpt1(reports::PrintStatements, [] {});
      ExportLines(count);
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
