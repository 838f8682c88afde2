// The signals of the terminal backend.
#include "host/terminal_signals.h"

#include <csignal>

#include <signal.h>

namespace host::terminal {
namespace {

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspendAsked = 0;

void OnEndSignal(int signal) { endSignal = signal; }
void OnResize(int) { resized = 1; }
void OnSuspend(int) { suspendAsked = 1; }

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
  Handle(SIGTSTP, OnSuspend);
  // Going on after a stop by SIGSTOP, which no handler sees: the shell may
  // have written over the screen meanwhile.
  Handle(SIGCONT, OnResize);
  Handle(SIGPIPE, SIG_IGN);
  Handle(SIGXFSZ, SIG_IGN);
}

int PendingEndSignal() { return endSignal; }

bool TakeSuspendRequest() {
  if (suspendAsked == 0) return false;
  suspendAsked = 0;
  return true;
}

void StopThisJob() {
  Handle(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  // The whole process group, as the terminal's Ctrl-Z would stop it: a
  // program started through a wrapper stops with it, and the shell sees
  // the job stopped.
  kill(0, SIGTSTP);
  Handle(SIGTSTP, OnSuspend);
  suspendAsked = 0;
}

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace host::terminal
