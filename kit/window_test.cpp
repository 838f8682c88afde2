// Tests of windows.
#include "kit/window.h"

#include <gtest/gtest.h>

#include "host/exit.h"
#include "host/headless.h"
#include "kit/text.h"

namespace {

// Starts each test from a known picture and an empty window stack, and keeps a copy of that
// picture to compare with.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::headless::Reset();
    // The window stack outlives a test, and the test of the eleventh window leaves ten entries on
    // it.
    kit::StartKit();
    // A recognisable picture beneath every window.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        host::CellAt(column, row) = host::Cell{static_cast<uint8_t>('A' + (column + row) % 26),
                                               static_cast<uint8_t>((column * row) & 0x7F)};
    kit::SaveScreen(before_);
  }
  host::ScreenImage before_;
};

TEST_F(WindowTest, PushThenPopRestoresEverythingIncludingTheShadow) {
  kit::PushWindow({20, 5, 60, 16, kit::Frame::Blank, kit::Attr(2, 4), kit::Attr(3, 4), true});
  // Shadow: column 19 from row 6 to 17, row 17 from column 20 to 58.
  EXPECT_EQ(host::CellAt(19, 6).Character, 219);
  EXPECT_EQ(host::CellAt(19, 17).Character, 219);
  EXPECT_EQ(host::CellAt(19, 17).Attribute, kit::Attr(8, 0));
  EXPECT_EQ(host::CellAt(58, 17).Character, 219);
  // The shadow ends two columns short of the right side, 60 - 2 = 58. The picture beneath consists
  // of letters A to Z, so a 219 can only have been drawn by the window.
  EXPECT_NE(host::CellAt(59, 17).Character, 219);
  // This cell is saved with the shadow but not painted, as the shadow starts on the second row.
  EXPECT_NE(host::CellAt(19, 5).Character, 219);
  EXPECT_EQ(host::CellAt(20, 5).Attribute, kit::Attr(2, 4));
  EXPECT_EQ(host::CellAt(30, 10).Attribute, kit::Attr(3, 4));
  kit::PopWindow();
  EXPECT_EQ(host::Display(), before_);
  EXPECT_EQ(kit::WindowDepth(), 0);
}

TEST_F(WindowTest, WindowsAtTheEdgesOfTheScreenRestoreCleanly) {
  struct Case { int x1, y1, x2, y2; };
  // The cases have no room for a shadow on the left, a shadow row below the screen, a shadow in
  // column 1 itself, and a window over the whole screen.
  for (Case c : {Case{1, 1, 30, 5}, Case{50, 20, 80, 25}, Case{2, 24, 80, 25}, Case{1, 1, 80, 25}}) {
    kit::PushWindow({c.x1, c.y1, c.x2, c.y2, kit::Frame::Double, kit::Attr(15, 0), kit::Attr(15, 0), true});
    kit::PopWindow();
    EXPECT_EQ(host::Display(), before_) << c.x1 << "," << c.y1;
  }
}

TEST_F(WindowTest, NestedWindowsComeOffInOrder) {
  kit::PushWindow({10, 5, 40, 15, kit::Frame::Single, kit::Attr(0, 3), kit::Attr(0, 3)});
  // The second window overlaps the first, so popping it must bring back the first window's cells,
  // not the original picture.
  host::ScreenImage withFirst;
  kit::SaveScreen(withFirst);
  kit::PushWindow({30, 10, 70, 20, kit::Frame::Double, kit::Attr(14, 4), kit::Attr(14, 4), true, "Title"});
  EXPECT_EQ(kit::ReadText(47, 10, 7), " Title ");
  kit::PopWindow();
  EXPECT_EQ(host::Display(), withFirst);
  kit::PopWindow();
  EXPECT_EQ(host::Display(), before_);
}

TEST_F(WindowTest, AnEleventhWindowEndsTheProgramWithCodeZero) {
  for (int i = 0; i < kit::kMaxWindows; ++i) kit::PushWindow({10, 5, 20, 8});
  try {
    // In the headless host the end of the program arrives as a ProgramEnded exception, so the test
    // can go on and look at the exit code. Reaching FAIL means the window was pushed.
    kit::PushWindow({10, 5, 20, 8});
    FAIL() << "an eleventh window was accepted";
  } catch (const host::headless::ProgramEnded& end) {
    EXPECT_EQ(end.ExitCode, 0);
    EXPECT_FALSE(host::EndMessage().empty());
  }
}

TEST(CentringTest, BothRules) {
  // 40 - 26 / 2 = 27. For 25 the half is cut to 12, which puts the start one column further right.
  EXPECT_EQ(kit::CentredColumn(26), 27);
  EXPECT_EQ(kit::CentredColumn(25), 28);
  EXPECT_EQ(kit::CentredColumnBetween(20, 60, 13), 34);   // "T I T H O R A"
  EXPECT_EQ(kit::CentredColumnBetween(20, 60, 41), 20);   // as wide as the room
  EXPECT_EQ(kit::CentredColumnBetween(20, 60, 50), 20);   // wider than the room
  EXPECT_EQ(kit::CentredColumnBetween(22, 58, 9), 36);    // " WARNING "
}

}  // namespace
