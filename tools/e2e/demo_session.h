// The demo installation in the real program, for end-to-end tests: a demo
// folder made by make_demo in a directory of the test's own, TITHORA.EXE
// started there on the same date, and the steps of a visit to it.
#pragma once

#include <string>
#include <string_view>

#include "tests/e2e/tithora_support.h"

namespace tools::testing {

// The date of the demo and of the program's clock.
constexpr std::string_view kDemoDate = "2026-12-22";

// The demo folder inside a TestDirectory; made at once.
struct DemoFolder {
  DemoFolder();
  e2e::TestDirectory Directory;
  std::string Path;
};

e2e::SessionOptions TithoraInDemo(const DemoFolder& demo);

// From the title screen to the menu of the level, and back by Esc.
::testing::AssertionResult LogOnAsUser(e2e::Session& session);
::testing::AssertionResult LogOnAsSupervisor(e2e::Session& session);
::testing::AssertionResult LogOff(e2e::Session& session);

}  // namespace tools::testing
