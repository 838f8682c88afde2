// The test's clock for every program a test starts: libfaketime preloaded,
// the clock starting at the test's date and running on from there, in UTC,
// whatever the machine's own clock says.  So a test fixes its own date and
// never depends on today's.
//
// The same settings in two forms: set in a child process between fork and
// exec, or as the words that start a shell command line.  Either way the
// program's file times are seen as libfaketime shows them (moved with the
// clock), even when the test itself runs under a moved clock that leaves
// them alone (NO_FAKE_STAT).
//
// Sanitizer builds: libfaketime is preloaded ahead of the ASan runtime,
// which ASan accepts only when told; and the leak check at the end of a
// process cannot stop the world under libfaketime (it aborts), so it is off.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// The date of a test's clock unless the test names its own (local time,
// TZ=UTC): a Tuesday in the last week of the records' year 2026.
inline constexpr std::string_view kTestDate = "2026-12-22 10:00:00";

// In a child process before it runs a program: that program's clock starts
// at the date.
void SetTestClock(std::string_view date = kTestDate);

// "env ... " that, put before a program in a shell command line, starts its
// clock at the date; the ASan options the shell has at that point are kept.
std::string TestClockCommand(std::string_view date = kTestDate);

// The text quoted for sh, whatever it holds.
std::string ShellQuote(std::string_view text);

}  // namespace e2e
