// TITHORA.EXE keeps the contribution records of one congregation.
#include <new>

#include "host/run_time_errors.h"
#include "shell/core/end_program.h"
#include "shell/program.h"

int main() {
  try {
    shell::StartUp();
    shell::MainLoop();
  } catch (const std::bad_alloc&) {
    shell::EndProgram(host::kHeapOverflowError);
  } catch (...) {
    shell::EndProgram(host::kUnhandledFailureError);
  }
}
