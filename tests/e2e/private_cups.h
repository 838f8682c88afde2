// A CUPS scheduler of the test's own: cupsd started in the foreground with
// its configuration, spool, cache, state, log and temporary folders in a
// fresh directory, listening on a free port of 127.0.0.1 alone, with one
// raw queue whose device is an AppSocket printer (socket://127.0.0.1:PORT)
// that the test itself plays: it keeps the bytes of each job it is sent.
// CUPS_SERVER points the test's process (and what it starts) at the
// scheduler.  Everything is stopped and removed at the end of its scope.
//
// Run as root, cupsd runs its backends as the user lp; the folders are
// open to it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

class PrivateCups {
 public:
  static constexpr char kQueue[] = "TITHORA_TEST";

  // moreConfiguration: lines added to cupsd.conf.
  explicit PrivateCups(const std::string& moreConfiguration = "");
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Empty when the scheduler is up with its queue; else what went wrong.
  const std::string& Problem() const { return problem_; }

  // A CUPS client command (lpadmin, cupsdisable, lpstat ...) against the
  // scheduler; its output and status.
  testing::AssertionResult Run(const std::string& command, std::string* output = nullptr);

  // The jobs the printer has received whole, in order.
  std::vector<std::string> Jobs();
  // Waits up to the time for the printer to have received count jobs.
  bool WaitForJobs(size_t count, int milliseconds);

  const std::string& Directory() const { return directory_; }

 private:
  void ServePrinter();

  std::string directory_;
  std::string problem_;
  pid_t scheduler_ = -1;
  int printerListener_ = -1;
  int printerPort_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread printer_;
  std::mutex jobsMutex_;
  std::vector<std::string> jobs_;
};

}  // namespace e2e
