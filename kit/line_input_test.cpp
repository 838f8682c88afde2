// Tests of line input.
#include "kit/line_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/kit_test_support.h"
#include "kit/text.h"

namespace {

using host::headless::BellCount;
using host::headless::TextAt;
using kit::testing::Repeat;
using kit::testing::RunUntilScriptEnds;

// Drives the line inputs with scripted keys on a headless screen filled with a known picture. Keys
// are queued before an input is called, because it returns only when it has ended. A script
// without an ending key runs dry while the prompt is still open, so the test can look at the
// window, the field and the cursor. A script with an ending key lets the input finish, after which
// the stored value, the bells, the keys left over or the restored screen are checked. The table
// tests call SetUp for each case, so that nothing carries over from the one before.
constexpr int kBlackOnCyan = 0x30;

// Characters and special keys are both plain int codes, so one list can mix them.
void TypeKeys(const std::vector<int>& keys) {
  for (int key : keys) host::headless::Type(key);
}

class LineInputTest : public kit::testing::ScreenTest {};

// A prompt and where it must stand; x1, y1, x2 and y2 are the outermost cells of the window, its
// frame included.
struct GeometryCase {
  const char* name;
  kit::PromptSpec spec;
  bool yesNo;
  int x1, y1, x2, y2;
  int promptColumn, promptRow;
  // The text as it stands on the screen: without the "^" and, on a frame, with a blank at each
  // end.
  const char* shownPrompt;
  int fieldColumn;
};

TEST_F(LineInputTest, WindowPromptAndFieldStandWhereThePromptsOfTheProgramNeedThem) {
  using kit::Frame;
  // Two cases traced: "Enter User Password: " has 21 characters, so from column 25 the field
  // starts at 25 + 1 + 21 = 47 and the border stands at 47 + 10 = 57. " New Data File Path " has
  // 20 characters in a box 52 wide from column 15, so it starts at 15 + (52 - 20) / 2 = 31.
  const GeometryCase cases[] = {
      {"password", {26, 9, "Enter Password: ", 10, Frame::Double}, false, 26, 8, 53, 10, 27, 9, "Enter Password: ", 43},
      {"user password", {25, 7, "Enter User Password: ", 10, Frame::Double}, false, 25, 6, 57, 8, 26, 7,
       "Enter User Password: ", 47},
      {"data files", {17, 7, "DATA FILES NOT FOUND - Reset File Path (Y/N)? ", 1, Frame::Double}, true, 17, 6, 65, 8,
       18, 7, "DATA FILES NOT FOUND - Reset File Path (Y/N)? ", 64},
      {"cancel printing", {40, 14, "Cancel Printing(Y/N)? ", 1, Frame::Single}, true, 40, 13, 64, 15, 41, 14,
       "Cancel Printing(Y/N)? ", 63},
      {"data path", {15, 7, "^New Data File Path", 50, Frame::Double}, false, 15, 6, 66, 8, 31, 6,
       " New Data File Path ", 16},
      {"envelope strip", {26, 10, "Enter Envelope Number: ", 4, Frame::None}, false, 26, 10, 52, 10, 26, 10,
       "Enter Envelope Number: ", 49},
      {"last name strip", {24, 10, "Enter Last Name: ", 15, Frame::None}, false, 24, 10, 55, 10, 24, 10,
       "Enter Last Name: ", 41},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::string text;
    char answer = 'Y';
    // The same call serves twice: first with no keys, to look at the open prompt, then with Enter,
    // to see it close.
    auto run = [&] { return c.yesNo ? kit::ReadYesNo(c.spec, answer) : kit::ReadLine(c.spec, kit::LineKind::AnyText, text); };
    // No key is queued, so the input stops at its first read, with the prompt and the field
    // already drawn.
    RunUntilScriptEnds(run);

    // ReadYesNo sets the length to 1 whatever the spec says.
    const int length = c.yesNo ? 1 : c.spec.Length;
    EXPECT_EQ(TextAt(c.promptColumn, c.promptRow, static_cast<int>(strlen(c.shownPrompt))), c.shownPrompt);
    // The text starts empty, so the field shows the fill character in all its places, while the
    // Y/N field shows its starting letter.
    EXPECT_EQ(TextAt(c.fieldColumn, c.spec.Row, length), c.yesNo ? std::string("Y") : Repeat('\xFA', length));
    EXPECT_EQ(host::CursorColumn(), c.fieldColumn);
    EXPECT_EQ(host::CursorRow(), c.spec.Row);
    EXPECT_TRUE(host::CursorVisible());
    // The window covers exactly x1..x2, y1..y2, in the prompt colours.
    for (int row = c.y1; row <= c.y2; ++row) {
      // The cells just left and right of the window must still hold the picture, which catches a
      // window one column too wide.
      EXPECT_EQ(host::CellAt(c.x1 - 1, row), Before(c.x1 - 1, row)) << "row " << row;
      EXPECT_EQ(host::CellAt(c.x2 + 1, row), Before(c.x2 + 1, row)) << "row " << row;
      for (int column = c.x1; column <= c.x2; ++column)
        ASSERT_EQ(host::headless::AttributeAt(column, row), kBlackOnCyan) << column << "," << row;
    }
    EXPECT_EQ(host::CellAt(c.x1, c.y1 - 1), Before(c.x1, c.y1 - 1));
    EXPECT_EQ(host::CellAt(c.x1, c.y2 + 1), Before(c.x1, c.y2 + 1));
    if (c.spec.FrameKind == kit::Frame::Double) {
      EXPECT_EQ(host::CellAt(c.x1, c.y1).Character, 0xC9);
      EXPECT_EQ(host::CellAt(c.x2, c.y2).Character, 0xBC);
      // The column after the field is x2 itself, for a prompt on the top row too: 16 + 50 = 66.
      EXPECT_EQ(host::CellAt(c.fieldColumn + length, c.spec.Row).Character, 0xBA) << "right border after the field";
    } else if (c.spec.FrameKind == kit::Frame::Single) {
      EXPECT_EQ(host::CellAt(c.x1, c.y1).Character, 0xDA);
      EXPECT_EQ(host::CellAt(c.x2, c.y2).Character, 0xD9);
      EXPECT_EQ(host::CellAt(c.fieldColumn + length, c.spec.Row).Character, 0xB3);
    }

    // Run to the end: the window goes and the screen is as it was.
    kit::StartKit();
    kit::RestoreScreen(before_);
    host::headless::Type(host::KeyEnter);
    EXPECT_EQ(run(), host::KeyEnter);
    EXPECT_TRUE(ScreenAsBefore());
    // The second run has popped its own window, so none is left on the stack.
    EXPECT_EQ(kit::WindowDepth(), 0);
  }
}

TEST_F(LineInputTest, TheCursorIsPutBackAsItWas) {
  // Hidden and at 3, 4, the cursor differs from the field's in visibility, column and row, so each
  // of the three checks can fail by itself.
  kit::HideCursor();
  kit::GotoXY(3, 4);
  host::headless::Type({'a', host::KeyEnter});
  std::string text;
  kit::ReadLine({26, 10, "Name: ", 5}, kit::LineKind::AnyText, text);
  EXPECT_FALSE(host::CursorVisible());
  EXPECT_EQ(host::CursorColumn(), 3);
  EXPECT_EQ(host::CursorRow(), 4);
}

// One text input: the starting value, the keys typed, and the value, ending key and number of
// bells they must give.
struct TextCase {
  const char* name;
  kit::LineKind kind;
  int length;
  const char* start;
  std::vector<int> keys;
  const char* expected;
  // The key as ReadLine returns it, so a mouse button appears here as Enter or Esc.
  int endingKey;
  int bells;
};

TEST_F(LineInputTest, TextKindsAndEditingKeys) {
  using host::KeyEnter;
  using host::KeyEsc;
  using kit::LineKind;
  // In "after a move" the cursor starts behind "abcd"; two steps left put it between b and c, so X
  // gives "abXcd". Without a move the first character replaces the start, as '3' does with "51".
  // Bells count refusals: one for the 'd' that finds three places full, two for the characters a
  // hidden field does not take.
  const TextCase cases[] = {
      {"any text is taken as typed", LineKind::AnyText, 10, "", {'S', 'm', 'i', '~', ' ', KeyEnter}, "Smi~ ", KeyEnter, 0},
      {"capitals as typed", LineKind::Capitals, 20, "", {'c', ':', '\\', 'x', KeyEnter}, "C:\\X", KeyEnter, 0},
      {"capitals of the starting text", LineKind::Capitals, 20, "c:\\old\\", {KeyEnter}, "C:\\OLD\\", KeyEnter, 0},
      {"hidden text keeps its case", LineKind::Hidden, 10, "", {'a', 'B', '1', KeyEnter}, "aB1", KeyEnter, 0},
      {"hidden text takes nothing beyond '~'", LineKind::Hidden, 10, "",
       {'a', host::PcCharacterKey(129), host::KeyForeignCharacter, 'b', KeyEnter}, "ab", KeyEnter, 2},
      {"the first character replaces the start", LineKind::AnyText, 2, "51", {'3', KeyEnter}, "3", KeyEnter, 0},
      {"after a move characters are inserted", LineKind::AnyText, 10, "abcd",
       {host::KeyLeft, host::KeyLeft, 'X', KeyEnter}, "abXcd", KeyEnter, 0},
      {"Home and Del", LineKind::AnyText, 10, "abcd", {host::KeyHome, host::KeyDel, KeyEnter}, "bcd", KeyEnter, 0},
      {"Backspace", LineKind::AnyText, 10, "abcd", {host::KeyBackspace, host::KeyBackspace, 'Z', KeyEnter}, "abZ",
       KeyEnter, 0},
      {"End appends", LineKind::AnyText, 10, "ab", {host::KeyHome, host::KeyEnd, 'c', KeyEnter}, "abc", KeyEnter, 0},
      {"Right stops at the end of the text", LineKind::AnyText, 10, "ab",
       {host::KeyHome, host::KeyRight, host::KeyRight, host::KeyRight, 'c', KeyEnter}, "abc", KeyEnter, 0},
      {"Alt-D empties the field", LineKind::Capitals, 50, "C:\\DATA\\", {host::KeyAltD, KeyEnter}, "", KeyEnter, 0},
      {"Alt-D then new text", LineKind::AnyText, 10, "old", {host::KeyAltD, 'n', 'e', 'w', KeyEnter}, "new", KeyEnter, 0},
      {"Esc leaves the variable unchanged", LineKind::AnyText, 10, "keep", {'z', KeyEsc}, "keep", KeyEsc, 0},
      {"the right button is Esc", LineKind::AnyText, 10, "keep", {'z', host::KeyRightButton}, "keep", KeyEsc, 0},
      {"the left button is Enter", LineKind::AnyText, 10, "", {'q', host::KeyLeftButton}, "q", KeyEnter, 0},
      {"a full field refuses with a beep", LineKind::AnyText, 3, "", {'a', 'b', 'c', 'd', KeyEnter}, "abc", KeyEnter, 1},
      {"a starting text longer than the field is cut", LineKind::AnyText, 3, "abcdef", {KeyEnter}, "abc", KeyEnter, 0},
      {"Backspace at the start beeps", LineKind::AnyText, 5, "", {host::KeyBackspace, KeyEnter}, "", KeyEnter, 1},
      {"other keys are ignored", LineKind::AnyText, 5, "ab", {host::KeyF2, host::KeyPgUp, host::KeyUp, KeyEnter}, "ab",
       KeyEnter, 0},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TypeKeys(c.keys);
    std::string value = c.start;
    EXPECT_EQ(kit::ReadLine({20, 10, "Text: ", c.length, kit::Frame::Single}, c.kind, value), c.endingKey);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(BellCount(), c.bells);
    // A key left over would mean that the input ended too early.
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    EXPECT_TRUE(ScreenAsBefore());
  }
}

TEST_F(LineInputTest, HiddenTextShowsOneMaskPerCharacter) {
  // There is no Enter in the script, so it runs dry with all six characters in the field.
  host::headless::TypeText("Secret");
  std::string value;
  RunUntilScriptEnds([&] { kit::ReadLine({26, 9, "Enter Password: ", 10, kit::Frame::Double}, kit::LineKind::Hidden, value); });
  // Six masks and four empty places make up the field of 10.
  EXPECT_EQ(TextAt(43, 9, 10), Repeat('\x0F', 6) + Repeat('\xFA', 4));
  // The field starts at 43, and the cursor stands after six characters.
  EXPECT_EQ(host::CursorColumn(), 49);
}

TEST_F(LineInputTest, CapitalsShowTheStartingTextInCapitals) {
  std::string value = "c:\\church\\";
  RunUntilScriptEnds([&] { kit::ReadLine({15, 7, "^New Data File Path", 50, kit::Frame::Double}, kit::LineKind::Capitals, value); });
  // The starting text has 10 characters, so the last two of the 12 read are empty places.
  EXPECT_EQ(TextAt(16, 7, 12), "C:\\CHURCH\\\xFA\xFA");
  EXPECT_EQ(value, "c:\\church\\") << "nothing stored before Enter";
}

// One number input; start is both the value shown at first and the one that Esc must leave.
struct NumberCase {
  const char* name;
  long start, min, max;
  int length;
  std::vector<int> keys;
  long expected;
  int endingKey;
  int bells;
};

TEST_F(LineInputTest, WholeNumbers) {
  using host::KeyEnter;
  // A refused character rings once, and so does a message. 40000 is above 32767, so Enter shows
  // the message, the blank only dismisses it, and Backspace then leaves 4000. A refused letter
  // does not use up the replacing of the start: after 'a', the '5' still replaces the 7. With the
  // cursor before "-5" a '3' is refused, since it would move the sign out of the first place.
  const NumberCase cases[] = {
      {"retyping replaces the shown value", 51, 0, 32767, 2, {'3', KeyEnter}, 3, KeyEnter, 0},
      {"Enter keeps the shown value", 51, 0, 32767, 2, {KeyEnter}, 51, KeyEnter, 0},
      {"a letter is refused", 7, 0, 32767, 2, {'a', '5', KeyEnter}, 5, KeyEnter, 1},
      {"a minus in the first place", 0, -10, 10, 3, {'-', '5', KeyEnter}, -5, KeyEnter, 0},
      {"a plus in the first place", 0, -10, 10, 3, {'+', '5', KeyEnter}, 5, KeyEnter, 0},
      {"no sign after the first place", 0, -10, 10, 3, {'5', '-', KeyEnter}, 5, KeyEnter, 1},
      {"no digit pushes the sign on", -5, -10, 10, 3, {host::KeyHome, '3', KeyEnter}, -5, KeyEnter, 1},
      {"empty: message, then corrected", 51, 0, 32767, 2, {host::KeyAltD, KeyEnter, ' ', '4', KeyEnter}, 4, KeyEnter, 1},
      {"a sign alone: message", 0, -10, 10, 3, {'-', KeyEnter, ' ', '1', KeyEnter}, -1, KeyEnter, 1},
      {"out of range: message, then corrected", 0, 0, 32767, 5,
       {'4', '0', '0', '0', '0', KeyEnter, ' ', host::KeyBackspace, KeyEnter}, 4000, KeyEnter, 1},
      {"below the range", 5, 1, 53, 2, {'0', KeyEnter, ' ', '9', KeyEnter}, 9, KeyEnter, 1},
      {"Esc leaves the value", 51, 0, 32767, 2, {'9', host::KeyEsc}, 51, host::KeyEsc, 0},
      {"Esc after a message", 51, 0, 53, 2, {'9', '9', KeyEnter, ' ', host::KeyEsc}, 51, host::KeyEsc, 1},
      {"a start too long for the field starts empty", 12345, 0, 99999, 2, {'7', KeyEnter}, 7, KeyEnter, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TypeKeys(c.keys);
    long value = c.start;
    EXPECT_EQ(kit::ReadWholeNumber({32, 7, "Enter Sunday: ", c.length, kit::Frame::Single}, c.min, c.max, value),
              c.endingKey);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(BellCount(), c.bells);
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    EXPECT_TRUE(ScreenAsBefore()) << "the message and the window give back what they covered";
  }
}

TEST_F(LineInputTest, NumberMessagesStandOnRow25UntilAKey) {
  struct Case {
    std::vector<int> keys;
    std::string message;
  };
  // An empty field brings the first message, a number above the maximum the second.
  const Case cases[] = {
      {{host::KeyAltD, host::KeyEnter}, "Invalid number - press any key to resume"},
      {{'4', '0', '0', '0', '0', host::KeyEnter}, "Error value must be in the range 0 to 32767 - press any key to resume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    TypeKeys(c.keys);
    long value = 0;
    // The script ends at the Enter that is refused, so the message is still waiting for its key
    // when the test looks.
    RunUntilScriptEnds([&] { kit::ReadWholeNumber({32, 7, "Enter Sunday: ", 5, kit::Frame::Single}, 0, 32767, value); });
    const int length = static_cast<int>(c.message.size());
    // The first message has 40 characters and starts at column 20; the second has 69 and starts at
    // 40 - 34 = 6.
    const int column = 40 - length / 2;
    EXPECT_EQ(TextAt(column, 25, length), c.message);
    EXPECT_EQ(host::headless::AttributeAt(column, 25), kBlackOnCyan);
    // The cells on both sides keep their picture, so the message covers no more than its own text.
    EXPECT_EQ(host::CellAt(column - 1, 25), Before(column - 1, 25));
    EXPECT_EQ(host::CellAt(column + length, 25), Before(column + length, 25));
    // A refused number must not reach the caller's variable.
    EXPECT_EQ(value, 0);
  }
}

struct YesNoCase {
  const char* name;
  char start;
  std::vector<int> keys;
  char expected;
  int endingKey;
  // How many keys must remain unread, which shows whether a letter ended the input at once.
  int pendingAfter;
  int bells;
};

TEST_F(LineInputTest, YesNoAnswers) {
  using host::KeyEnter;
  // After 'y' the 'Q' stays in the queue, since the answer needs no Enter. The 'x' rings because
  // it is a character; Backspace and Alt-D are not, and pass in silence.
  const YesNoCase cases[] = {
      {"Enter takes the letter shown", 'Y', {KeyEnter}, 'Y', KeyEnter, 0, 0},
      {"y ends at once", 'N', {'y', 'Q'}, 'Y', KeyEnter, 1, 0},
      {"n ends at once", 'Y', {'n'}, 'N', KeyEnter, 0, 0},
      {"capital Y", 'N', {'Y'}, 'Y', KeyEnter, 0, 0},
      {"Esc leaves N", 'N', {host::KeyEsc}, 'N', host::KeyEsc, 0, 0},
      {"Esc leaves Y", 'Y', {host::KeyEsc}, 'Y', host::KeyEsc, 0, 0},
      {"other characters beep, other keys are ignored", 'N', {'x', host::KeyBackspace, host::KeyAltD, KeyEnter}, 'N',
       KeyEnter, 0, 1},
      {"characters beyond ASCII beep", 'N', {host::PcCharacterKey(129), host::KeyForeignCharacter, KeyEnter}, 'N',
       KeyEnter, 0, 2},
      {"the left button is Enter", 'N', {host::KeyLeftButton}, 'N', KeyEnter, 0, 0},
  };
  for (const YesNoCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TypeKeys(c.keys);
    char answer = c.start;
    EXPECT_EQ(kit::ReadYesNo({27, 7, "Delete This Account (Y/N)? ", 1, kit::Frame::Single}, answer), c.endingKey);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(host::headless::PendingKeys(), c.pendingAfter);
    EXPECT_EQ(BellCount(), c.bells);
    EXPECT_TRUE(ScreenAsBefore());
  }
}

// Pasted text: each refused key rings the bell, but only one with no key
// waiting behind it waits out the beep.
TEST_F(LineInputTest, RefusedKeysWithMoreKeysWaitingRingWithoutThePause) {
  std::string name;
  // Of the 1000 characters 15 fill the field and 985 are refused.
  host::headless::TypeText(std::string(1000, 'x'));
  host::headless::Type(host::KeyEnter);
  EXPECT_EQ(kit::ReadLine({24, 10, "Enter Last Name: ", 15, kit::Frame::None}, kit::LineKind::AnyText, name),
            host::KeyEnter);
  EXPECT_EQ(name, std::string(15, 'x'));
  EXPECT_EQ(BellCount(), 985);
  // The Enter at the end keeps a key waiting behind every refused one, so no time passes.
  EXPECT_EQ(host::headless::ElapsedMilliseconds(), 0);

  char answer = 'N';
  host::headless::TypeText("qqq");
  host::headless::Type(host::KeyEnter);
  EXPECT_EQ(kit::ReadYesNo({27, 7, "Delete This Account (Y/N)? ", 1, kit::Frame::Single}, answer), host::KeyEnter);
  // The machine is not reset in between, so the three refused letters add to the earlier count:
  // 985 + 3.
  EXPECT_EQ(BellCount(), 988);
  EXPECT_EQ(host::headless::ElapsedMilliseconds(), 0);

  // With the queue empty this beep is waited out, which shows that the zeros above come from the
  // waiting keys.
  kit::RefusalBeep();
  EXPECT_EQ(host::headless::ElapsedMilliseconds(), 75) << "no key waiting: the beep's length";
}

TEST_F(LineInputTest, PromptColoursAreSetOnceAndStartKitPutsThemBack) {
  // Three different attributes, so a part drawn in the colour of another is noticed.
  kit::SetPromptColors(kit::Attr(kit::Yellow, kit::Blue), kit::Attr(kit::White, kit::Red), kit::Attr(kit::Black, kit::LightGray));
  std::string value;
  RunUntilScriptEnds([&] { kit::ReadLine({10, 5, "Name: ", 4, kit::Frame::Double}, kit::LineKind::AnyText, value); });
  // The frame starts at column 10, row 4, the prompt at 11, and the field at 10 + 1 + 6 = 17, each
  // in its own colours.
  EXPECT_EQ(host::headless::AttributeAt(11, 5), kit::Attr(kit::Yellow, kit::Blue));
  EXPECT_EQ(host::headless::AttributeAt(10, 4), kit::Attr(kit::White, kit::Red));
  EXPECT_EQ(host::headless::AttributeAt(17, 5), kit::Attr(kit::Black, kit::LightGray));
  // Puts the default colours back and also drops the window that the interrupted input left open.
  kit::StartKit();
  kit::RestoreScreen(before_);
  RunUntilScriptEnds([&] { kit::ReadLine({10, 5, "Name: ", 4, kit::Frame::Double}, kit::LineKind::AnyText, value); });
  // The same prompt as before, now drawn without setting colours first.
  EXPECT_EQ(host::headless::AttributeAt(11, 5), kBlackOnCyan);
}

}  // namespace
