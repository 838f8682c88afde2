// TITHORA.EXE keeps the contribution records of one congregation.
#include <new>

#include "shell/core/end_program.h"
#include "shell/program.h"

int main() {
  try {
    shell::StartUp();
    shell::MainLoop();
  } catch (const std::bad_alloc&) {
    shell::EndProgram(203);  // heap overflow
  } catch (...) {
    shell::EndProgram(217);  // a run-time failure that nothing else handles
  }
}
