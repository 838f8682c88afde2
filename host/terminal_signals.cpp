// The signals of the terminal backend.
#include "host/terminal_signals.h"

#include <csignal>

namespace host::terminal {
namespace {

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resized = 0;

void OnEndSignal(int signal) { endSignal = signal; }
void OnResize(int) { resized = 1; }

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait is cut short and looks at the flag
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Handle(SIGTERM, OnEndSignal);
  Handle(SIGHUP, OnEndSignal);
  Handle(SIGINT, OnEndSignal);
  Handle(SIGWINCH, OnResize);
  Handle(SIGPIPE, SIG_IGN);
  Handle(SIGXFSZ, SIG_IGN);
}

int PendingEndSignal() { return endSignal; }

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace host::terminal
