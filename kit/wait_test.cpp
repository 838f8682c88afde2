// The waits for a key or a mouse button: what ends them.
#include "kit/wait.h"

#include <gtest/gtest.h>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/kit_test_support.h"

namespace {

using host::headless::ElapsedMilliseconds;
using host::headless::PendingKeys;

class WaitTest : public kit::testing::ScreenTest {};

// A button ends a wait when it goes down, not when it comes up: the 'n'
// typed after it is still there for what comes next.
TEST_F(WaitTest, AButtonGoingDownEndsTheWaitAtOnce) {
  for (bool timed : {true, false}) {
    SCOPED_TRACE(timed ? "timed" : "without limit");
    SetUp();
    host::headless::TypeButtonDown();
    host::headless::Type('n');
    if (timed)
      EXPECT_TRUE(kit::TimedWait(5000));
    else
      kit::WaitForAnyKey();
    EXPECT_EQ(ElapsedMilliseconds(), 0);
    EXPECT_EQ(PendingKeys(), 1);
    EXPECT_EQ(host::ReadKey(), 'n') << "the button gone down is no key";
  }
}

TEST_F(WaitTest, KeysTypedBeforeAreDiscardedAndTheTimeEndsTheWait) {
  host::headless::TypeAhead({'x'});
  EXPECT_FALSE(kit::TimedWait(5000));
  EXPECT_EQ(ElapsedMilliseconds(), 5000);
  EXPECT_EQ(PendingKeys(), 0);
}

}  // namespace
