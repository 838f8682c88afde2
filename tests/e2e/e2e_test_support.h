// Helpers for end-to-end tests of TITHORA.EXE: a directory of the test's
// own to install into, and the steps of a log-on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/e2e/installation.h"
#include "tests/e2e/session.h"

namespace e2e {

// A fresh directory, removed with everything in it at the end of its scope.
struct TestDirectory {
  TestDirectory();
  ~TestDirectory();
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;
  std::string Path;
};

// TITHORA.EXE started in a program directory, the clock at a date.
SessionOptions TithoraIn(const std::string& programDirectory, std::string_view date = kTestDate);

constexpr std::string_view kLogOnPrompt = "Press F10 to Log On";
constexpr std::string_view kPasswordPrompt = "Enter Password: ";

// Ends the wait of the exit text: presses Space until the program ends (a
// key typed while the exit beep sounds is discarded, as at every timed
// message).  The exit code, or nothing when the program does not end.
std::optional<int> SkipExitWait(Session& session);

// From the title screen: F10, the password, Enter.
testing::AssertionResult LogOn(Session& session, std::string_view password);

// LogOn, then the wait for a text of the menu it leads to.
testing::AssertionResult LogOnTo(Session& session, std::string_view password, std::string_view menu);

// From the supervisory menu: "add New accounts", the last name Smith and
// the envelope number 12, then F10, which writes the account.
testing::AssertionResult AddSmithWithEnvelope12(Session& session);

// From a main menu: Esc logs off, Alt X on the title screen ends the
// program; success when it ends with exit code 0.
testing::AssertionResult LogOffAndQuit(Session& session);

}  // namespace e2e
