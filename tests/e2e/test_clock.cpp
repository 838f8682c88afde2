// The test's clock for the programs a test starts.
#include "tests/e2e/test_clock.h"

#include <cstdlib>

namespace e2e {
namespace {

// $LIB is expanded by the dynamic loader: the library of the program's own
// architecture.
constexpr const char* kFaketimeLibrary = "/usr/$LIB/faketime/libfaketime.so.1";
constexpr const char* kAsanUnderFaketime = "verify_asan_link_order=0:detect_leaks=0";

}  // namespace

void SetTestClock(std::string_view date) {
  ::unsetenv("NO_FAKE_STAT");
  ::setenv("FAKETIME", ("@" + std::string(date)).c_str(), 1);
  ::setenv("LD_PRELOAD", kFaketimeLibrary, 1);
  ::setenv("TZ", "UTC", 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string();
  ::setenv("ASAN_OPTIONS", (options + kAsanUnderFaketime).c_str(), 1);
}

std::string TestClockCommand(std::string_view date) {
  return "env -u NO_FAKE_STAT FAKETIME=" + ShellQuote("@" + std::string(date)) + " LD_PRELOAD=" +
         ShellQuote(kFaketimeLibrary) + " TZ=UTC ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}" + kAsanUnderFaketime +
         "\" ";
}

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted.push_back(c);
  }
  return quoted + "'";
}

}  // namespace e2e
