// What the kit's headless tests share: a fresh machine with a recognisable
// picture on the screen, so that a test can see what a window covered and
// whether it was given back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "host/screen.h"
#include "kit/window.h"

namespace kit::testing {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::headless::Reset();
    StartKit();
    for (int row = 1; row <= host::ScreenRows; ++row)
      for (int column = 1; column <= host::ScreenColumns; ++column)
        host::CellAt(column, row) = host::Cell{static_cast<uint8_t>('a' + (column + row) % 26), 0x1E};
    SaveScreen(before_);
  }

  bool ScreenAsBefore() const { return host::Display() == before_; }

  // The cell that stood at a position before the test drew anything.
  host::Cell Before(int column, int row) const {
    return before_[static_cast<size_t>((row - 1) * host::ScreenColumns + column - 1)];
  }

  host::ScreenImage before_;
};

// Runs a screen until it waits for a key that the script does not hold, so
// that a test can look at the screen as the user sees it at that moment.
template <class Screen>
void RunUntilScriptEnds(Screen&& screen) {
  EXPECT_THROW(screen(), host::headless::ScriptExhausted);
}

inline std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

}  // namespace kit::testing
