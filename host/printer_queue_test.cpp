// The choice of the printer queue: the environment first, then the first
// line of TITHORA.PRN, else none.
#include "host/printer_queue.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

// Runs ChosenPrinterQueue over a table of variable and file contents, in a new temporary directory
// made the working one, because the queue file is opened by its bare name. Each case sets both
// sources itself, so the order of the table does not matter.
TEST(PrinterQueueChoice, TheEnvironmentWinsOverTheFileAndTheFileOverNothing) {
  const fs::path previous = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "printer-queue-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::current_path(pattern);
  struct Case {
    const char* name;
    const char* variable;  // nullptr: not set
    const char* file;      // nullptr: no TITHORA.PRN
    const char* queue;
  } const cases[] = {
      {"neither", nullptr, nullptr, ""},
      {"the file's first line, trimmed", nullptr, "  Office_Laser \r\nsecond\n", "Office_Laser"},
      {"the default destination", nullptr, "default\n", "default"},
      {"an empty file", nullptr, "", ""},
      {"the variable wins", "Hall", "Office_Laser\n", "Hall"},
      {"an empty variable counts as not set", "", "Office_Laser\n", "Office_Laser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a case that has no file would find the one written by the case before.
    fs::remove("TITHORA.PRN");
    if (c.file != nullptr) std::ofstream("TITHORA.PRN") << c.file;
    if (c.variable != nullptr)
      ::setenv("TITHORA_PRINTER", c.variable, 1);
    else
      ::unsetenv("TITHORA_PRINTER");
    EXPECT_EQ(ChosenPrinterQueue(), c.queue);
  }
  ::unsetenv("TITHORA_PRINTER");
  // The test steps out of the temporary directory before deleting it, so the process keeps a valid
  // working directory.
  fs::current_path(previous);
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace host
