// e2e_launch PIDFILE STATUSFILE PROGRAM [ARGUMENTS...]
//
// Runs the program under test as the foreground process of the pane and
// records its process id and how it ended: "exit N" when it ended by
// itself with code N, "signal N" when signal N killed it.  A shell would
// give 128 + N for both, and a test must tell a program that ended through
// its exit path after SIGHUP (exit 129) from one that the signal killed.
//
// The launcher itself ignores the signals that end the program, so that it
// outlives a hang-up of the pane to write the status.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

// Writes the file whole or not at all: a test polls for it.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return false;
  bool written = std::fputs(text.c_str(), file) >= 0;
  written = std::fclose(file) == 0 && written;
  return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: e2e_launch PIDFILE STATUSFILE PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  for (int signal : kEndSignals) std::signal(signal, SIG_IGN);
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    for (int signal : kEndSignals) std::signal(signal, SIG_DFL);
    execv(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  WriteFileAtomically(argv[1], std::to_string(child) + "\n");
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 2;
  }
  std::string ending = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                           : "exit " + std::to_string(WEXITSTATUS(status));
  return WriteFileAtomically(argv[2], ending + "\n") ? 0 : 2;
}
