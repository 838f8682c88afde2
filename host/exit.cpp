// The exit path: the exit procedure, the end steps of the platform, the end
// message.
#include "host/exit.h"

#include <cstdio>

#include "host/backend.h"
#include "host/core_state.h"
#include "host/shown_text.h"

namespace host {
namespace {
ExitProcedure exitProcedure = nullptr;
bool halting = false;
bool endedBySignal = false;
std::string endMessage;
}  // namespace

void SetExitProcedure(ExitProcedure procedure) { exitProcedure = procedure; }

void Halt(int exitCode) {
  if (!halting) {
    halting = true;
    if (exitProcedure != nullptr) exitProcedure(exitCode);
  }
  backend::StopPlatform();
  if (!endMessage.empty()) std::fprintf(stderr, "%s\n", ShownText(endMessage).c_str());
  // Reset for the headless backend, whose "process" lives on in the tests.
  halting = false;
  endedBySignal = false;
  backend::TerminateProcess(exitCode);
}

void SetEndMessage(std::string_view message) { endMessage = message; }
const std::string& EndMessage() { return endMessage; }

bool EndedBySignal() { return endedBySignal; }

namespace core {
void MarkEndedBySignal() { endedBySignal = true; }
void ClearEndMessage() { endMessage.clear(); }
}  // namespace core

}  // namespace host
