// The private CUPS scheduler and the AppSocket printer of a test.
#include "tests/e2e/private_cups.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Gives a test its own print system: a cupsd child process with its files in a temporary
// directory, and a thread in the test process that plays the network printer. The constructor
// starts both on loopback ports, points CUPS_SERVER at the scheduler and adds a queue that sends
// to the thread. What arrives on one connection is kept as one job, which tests read with Jobs or
// await with WaitForJobs. A failed start leaves its reason in problem_, and the destructor clears
// away whatever had been started. This constant limits the wait for cupsd, in seconds.
constexpr int kStartSeconds = 20;

// A socket listening on 127.0.0.1 at a port the system picks.
int ListenOnLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the address is still 0, so bind picks a free one, and getsockname then tells which
  // it was.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Nothing is sent; a connection that is accepted is enough. While cupsd is not listening yet,
// connect fails and the caller tries again.
bool Answers(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

PrivateCups::PrivateCups(const std::string& moreConfiguration) {
  // An array and not a constant, because mkdtemp writes the chosen name over the X characters.
  char pattern[] = "/tmp/tithora-cups-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    problem_ = "cannot make a directory";
    return;
  }
  directory_ = pattern;
  const fs::path dir(directory_);
  for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp"}) fs::create_directories(dir / sub);
  // The backends run as lp when cupsd runs as root.
  ::chmod(directory_.c_str(), 0755);
  ::chmod((dir / "tmp").c_str(), 01777);

  int schedulerPort = 0;
  // Kept open until the printer has its port too, so the system cannot give both the same one.
  int probe = ListenOnLoopback(schedulerPort);
  printerListener_ = ListenOnLoopback(printerPort_);
  if (probe < 0 || printerListener_ < 0) {
    problem_ = "no free port on 127.0.0.1";
    if (probe >= 0) ::close(probe);
    return;
  }
  ::close(probe);  // cupsd takes the port next
  // The listener is set before the thread starts, because the thread polls it at once.
  printer_ = std::thread([this] { ServePrinter(); });

  const bool root = ::geteuid() == 0;
  {
    // The block closes both files, so their text is on disk before it is read again below and by
    // cupsd.
    std::ofstream conf(dir / "conf" / "cupsd.conf");
    conf << "Listen 127.0.0.1:" << schedulerPort << "\n"
         << "Browsing No\nBrowseLocalProtocols none\nDefaultAuthType None\nWebInterface No\n"
         << "LogLevel info\nMaxLogSize 0\nDefaultPolicy open\n"
         << "<Policy open>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << moreConfiguration;
    std::ofstream files(dir / "conf" / "cups-files.conf");
    if (root) files << "User lp\nGroup lp\n";
    // Without root the name stays empty here, and the code below fills it in.
    files << "SystemGroup " << (root ? "root" : "") << "\n"
          << "ServerRoot " << (dir / "conf").string() << "\n"
          << "RequestRoot " << (dir / "spool").string() << "\n"
          << "CacheDir " << (dir / "cache").string() << "\n"
          << "StateDir " << (dir / "state").string() << "\n"
          << "TempDir " << (dir / "tmp").string() << "\n"
          << "ErrorLog " << (dir / "log" / "error_log").string() << "\n"
          << "AccessLog " << (dir / "log" / "access_log").string() << "\n"
          << "PageLog " << (dir / "log" / "page_log").string() << "\n"
          << "Printcap " << (dir / "printcap").string() << "\n"
          << "FileDevice No\n";
  }
  if (!root) {
    // Without root, the system group is the user's own.
    std::string conf = (dir / "conf" / "cups-files.conf").string();
    std::ifstream in(conf);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const passwd* user = ::getpwuid(::geteuid());
    std::string group = user != nullptr ? user->pw_name : "nogroup";
    // 13 is the length of "SystemGroup " with its line end. The user's name serves as the group's
    // name.
    text.replace(text.find("SystemGroup \n"), 13, "SystemGroup " + group + "\n");
    std::ofstream(conf) << text;
  }

  ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(schedulerPort)).c_str(), 1);
  // The option -f keeps cupsd in the foreground, so this process id stays that of the scheduler
  // for waitpid and for the signal in the destructor.
  scheduler_ = ::fork();
  if (scheduler_ == 0) {
    std::string conf = (dir / "conf" / "cupsd.conf").string();
    std::string files = (dir / "conf" / "cups-files.conf").string();
    std::freopen((dir / "log" / "cupsd.out").c_str(), "w", stdout);
    // Opened for appending, so that stderr does not overwrite what stdout has put in the same
    // file.
    std::freopen((dir / "log" / "cupsd.out").c_str(), "a", stderr);
    ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (!Answers(schedulerPort)) {
    int status = 0;
    if (::waitpid(scheduler_, &status, WNOHANG) == scheduler_) {
      // The child has been reaped and its id may be given to another process, so the destructor
      // must not signal it. A cupsd that could not be executed ends up here too, through the exit
      // with 127.
      scheduler_ = -1;
      problem_ = "cupsd ended at its start; see " + (dir / "log").string();
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      problem_ = "cupsd does not answer";
      return;
    }
    ::usleep(20000);
  }
  std::string output;
  // After -p, the option -E enables the queue and lets it accept jobs.
  auto added = Run(std::string("lpadmin -p ") + kQueue + " -E -v socket://127.0.0.1:" + std::to_string(printerPort_),
                   &output);
  if (!added) problem_ = std::string(added.message());
}

PrivateCups::~PrivateCups() {
  // Also keeps out -1: kill would take that as every process it may signal.
  if (scheduler_ > 0) {
    ::kill(scheduler_, SIGTERM);
    int status = 0;
    ::waitpid(scheduler_, &status, 0);
  }
  stopping_ = true;
  // The thread sees stopping_ after a poll of at most 50 ms, or once its current connection ends.
  // The listener is closed after the join because the thread still uses it until then.
  if (printer_.joinable()) printer_.join();
  if (printerListener_ >= 0) ::close(printerListener_);
  ::unsetenv("CUPS_SERVER");
  // Any value of the variable, even an empty one, keeps the directory and its logs.
  if (!directory_.empty() && std::getenv("TITHORA_KEEP_CUPS") == nullptr) fs::remove_all(directory_);
}

// Runs the command in a shell and waits for it. Error messages go into the same text as the
// output, which the caller gets even when the command fails.
testing::AssertionResult PrivateCups::Run(const std::string& command, std::string* output) {
  std::string text;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return testing::AssertionFailure() << "cannot run " << command;
  char buffer[1024];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, count);
  int status = ::pclose(pipe);
  if (output != nullptr) *output = text;
  if (status != 0) return testing::AssertionFailure() << command << " failed: " << text;
  return testing::AssertionSuccess();
}

void PrivateCups::ServePrinter() {
  while (!stopping_) {
    pollfd waiting{printerListener_, POLLIN, 0};
    // A timeout and an error both lead back to the check of stopping_.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    int connection = ::accept4(printerListener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string job;
    char buffer[65536];
    for (;;) {
      ssize_t count = ::read(connection, buffer, sizeof buffer);
      // The end of the connection ends the job. A read error does too, and the bytes received so
      // far still count as a job.
      if (count <= 0) break;
      job.append(buffer, static_cast<size_t>(count));
    }
    ::close(connection);
    // Locked just for the append, so a slow job does not hold up Jobs.
    std::lock_guard<std::mutex> lock(jobsMutex_);
    jobs_.push_back(std::move(job));
  }
}

// Returns a copy, so the caller can look through it while the thread adds more.
std::vector<std::string> PrivateCups::Jobs() {
  std::lock_guard<std::mutex> lock(jobsMutex_);
  return jobs_;
}

// Looks every 20 ms until at least count jobs are there. The jobs are counted before the time is
// checked, so jobs already there succeed even with 0 milliseconds.
bool PrivateCups::WaitForJobs(size_t count, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (Jobs().size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::usleep(20000);
  }
  return true;
}

}  // namespace e2e
