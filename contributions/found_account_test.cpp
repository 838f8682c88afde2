// The entry window and its stages, and how an envelope's account is found:
// by its number through the number index, or by its last name with the
// choice among the accounts of that name.
#include <gtest/gtest.h>

#include <string>

#include "contributions/contributions_test_support.h"
#include "kit/text.h"

namespace contributions::testing {
namespace {

using host::KeyDown;
using host::KeyEnter;
using host::KeyEsc;
using host::KeyF10;
using host::KeyUp;

// The count is given as an int, since screen columns are ints here, and must not be negative.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The whole script is typed first and played by RunEntry at the end, so Snap gives only a
// picture's number and the pictures can be read only after that call. Enter on the empty number
// leads to the name, the name to the choice, F10 to the amounts, and Esc there back to the number,
// where RunEntry's own Esc ends the entry.
TEST_F(EntryTest, TheWindowShowsTheHelpOfEachStage) {
  int32_t smith = AddAccount(Account("7", "Smith", "John"));
  int prompt = Snap();
  host::headless::Type(KeyEnter);
  int namePrompt = Snap();
  host::headless::TypeText("smith");
  host::headless::Type(KeyEnter);
  int choosing = Snap();
  host::headless::Type(KeyF10);
  int amounts = Snap();
  host::headless::Type(KeyEsc);
  RunEntry();

  EXPECT_EQ(Text(prompt, 14, 7, 54), Repeat('\xDF', 54));
  EXPECT_EQ(AttributeAt(prompt, 14, 7), 0x42);
  // The clock stands at Tuesday 12/22/26, and the title gives the Sunday before it, not the day
  // itself.
  EXPECT_EQ(Text(prompt, 20, 8, 41), "ADD CONTRIBUTIONS FOR 12/20/26, Sunday 51");
  EXPECT_EQ(AttributeAt(prompt, 42, 8), kWindowText);
  for (int row : {9, 14}) {
    EXPECT_EQ(Text(prompt, 14, row, 54), Repeat('\xC4', 54));
    EXPECT_EQ(AttributeAt(prompt, 67, row), kWindowText);
  }
  EXPECT_EQ(Text(prompt, 13, 8, 1), "\xDB") << "the shadow";
  EXPECT_EQ(Text(prompt, 16, 15, 50), "Press Enter Key If Number is Unknown    Esc - Quit");
  EXPECT_EQ(Text(prompt, 26, 10, 27), "Enter Envelope Number: " + Repeat('\xFA', 4));
  EXPECT_EQ(AttributeAt(prompt, 26, 10), 0x30) << "black on cyan";
  // The prompt of 23 characters and the field of 4 fill columns 26 to 52, which makes 53 the first
  // cell past the strip.
  EXPECT_EQ(AttributeAt(prompt, 53, 10), kWindowText) << "the strip ends with the field";

  EXPECT_EQ(Text(namePrompt, 24, 10, 32), "Enter Last Name: " + Repeat('\xFA', 15));
  EXPECT_EQ(Text(namePrompt, 16, 15, 50), Repeat(' ', 40) + "Esc - Quit");

  EXPECT_EQ(Text(choosing, 16, 10, 50), "Last Name: " + kit::PadRight("Smith", 15) + "   Envelope Number: 7   ");
  EXPECT_EQ(Text(choosing, 16, 11, 37), "First Name: John" + Repeat(' ', 21));
  EXPECT_EQ(AttributeAt(choosing, 27, 10), kWindowText);
  EXPECT_EQ(Text(choosing, 16, 15, 50), "\x18\x19 - Search Names" + Repeat(' ', 5) + "F10 - Accept" + Repeat(' ', 6) + "Esc - Quit");

  EXPECT_EQ(Text(amounts, 16, 13, 50),
            "General Fund: " + Repeat('\xFA', 8) + "   Building Fund: " + Repeat('\xFA', 8) + "  ");
  // The first label takes 14 cells from column 16, so its field starts at 30; the Building Fund
  // field starts at 56 (30 + 8 + 3 + 15) and, without the cursor, has the plain colour.
  EXPECT_EQ(AttributeAt(amounts, 30, 13), 0x70) << "the field under the cursor: black on light grey";
  EXPECT_EQ(AttributeAt(amounts, 56, 13), kWindowText);
  EXPECT_EQ(Text(amounts, 16, 15, 50), "F10 - Finish" + Repeat(' ', 7) + "Ctrl\x1B\x1A Sunday" + Repeat(' ', 8) + "Esc - Quit");
  EXPECT_EQ(Text(amounts, 27, 10, 5), "Smith") << "the account stays on show";

  EXPECT_TRUE(HasMark(Record(smith))) << "Esc in the amount form writes nothing";
}

TEST_F(EntryTest, WithoutAccountsTheEntryReturnsAtOnce) {
  // This Esc must stay unread: with no account the entry returns before it takes a key. RunEntry
  // cannot be used here, as it expects every key to be taken.
  host::headless::Type(KeyEsc);
  EnterContributions();
  EXPECT_EQ(host::headless::PendingKeys(), 1);
  EXPECT_TRUE(host::Display() == before_);
}

TEST_F(EntryTest, EnvelopeNumbersAreMatchedThroughTheirKeys) {
  AddAccount(Account("7", "Seven", "Sue"));
  AddAccount(Account("A7", "Ayseven", "Al"));
  AddAccount(Account("12", "Twelve", "Ted"));
  struct Case {
    std::string Typed;
    std::string FirstName;  // empty: not found
  };
  // A leading blank makes no difference and neither does the case of a letter, but leading zeros
  // do: 007 is not 7. The 1 shows that a number is not matched by the beginning of another, 12.
  const Case cases[] = {{"7", "Sue"}, {" 7", "Sue"}, {"007", ""}, {"a7", "Al"}, {"A7", "Al"},
                        {"  12", "Ted"}, {"8", ""}, {"1", ""}};
  std::vector<int> shots;
  for (const Case& c : cases) {
    host::headless::TypeText(c.Typed);
    host::headless::Type(KeyEnter);
    shots.push_back(Snap());
    host::headless::Type(c.FirstName.empty() ? int{' '} : int{KeyEsc});  // ends the notice, or leaves the form
  }
  RunEntry();
  int bells = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (c.FirstName.empty()) {
      ++bells;
      EXPECT_EQ(Text(shots[i], 16, 10, 50), Repeat(' ', 13) + "INVALID ENVELOPE NUMBER" + Repeat(' ', 14)) << c.Typed;
      EXPECT_EQ(AttributeAt(shots[i], 29, 10), kWindowHighlight);
    } else {
      EXPECT_EQ(Text(shots[i], 28, 11, 25), kit::PadRight(c.FirstName, 25)) << c.Typed;
      EXPECT_EQ(Text(shots[i], 16, 13, 13), "General Fund:") << c.Typed << ": straight on to the amounts";
    }
  }
  EXPECT_EQ(host::headless::BellCount(), bells) << "the error beep for each number not found";
}

// Accounts in name-index order: Aaron, Adams, Smith (records 2 and 4, in
// that order), Taylor, Zed.  The choice stops where the name ends, whether
// another name or the end of the index lies beyond.
class NameChoiceTest : public EntryTest {
 protected:
  // The accounts become records 1 to 6 in this order. Aaron comes last, so that the order of the
  // names differs from that of the records. The base SetUp makes and opens the files, so it must
  // run first.
  void SetUp() override {
    EntryTest::SetUp();
    AddAccount(Account("1", "Adams", "Ann"));
    AddAccount(Account("2", "Smith", "John"));
    AddAccount(Account("3", "Taylor", "Tom"));
    AddAccount(Account("4", "SMITH", "Mary"));
    AddAccount(Account("5", "Zed", "Zoe"));
    AddAccount(Account("6", "Aaron", "Abe"));
  }
  // Enter at the number prompt, then the name.
  static void TypeName(std::string_view name) {
    host::headless::Type(KeyEnter);
    host::headless::TypeText(name);
    host::headless::Type(KeyEnter);
  }
};

TEST_F(NameChoiceTest, TheArrowsStepAmongTheAccountsOfOneNameAndBeepAtBothEnds) {
  struct Case {
    std::string Name;
    std::vector<int> Keys;
    std::string Shown;  // first name shown after the keys
    int Bells;
  };
  // KeyUp steps on in index order, from John (record 2) to Mary (record 4), and KeyDown steps
  // back. A step past either end beeps and leaves the account shown, so Up, Up, Down gives one
  // beep and ends at John. The keys of the last case do nothing and do not beep.
  const Case cases[] = {
      {"smith", {}, "John", 0},
      {"smith", {KeyDown}, "John", 1},
      {"smith", {KeyUp}, "Mary", 0},
      {"smith", {KeyUp, KeyUp}, "Mary", 1},
      {"smith", {KeyUp, KeyUp, KeyDown}, "John", 1},
      {"Smith", {host::KeyMouseUp}, "Mary", 0},
      {"Zed", {KeyUp}, "Zoe", 1},
      {"aaron", {KeyDown}, "Abe", 1},
      {"smith", {'x', host::KeyEnter, host::KeyPgUp}, "John", 0},
  };
  for (const Case& c : cases) {
    // Every case reads snapshot 0 and the full bell count, so the headless host must start afresh
    // each time. Snap would number on from case to case and is not used.
    host::headless::Reset();
    kit::StartKit();
    TypeName(c.Name);
    for (int key : c.Keys) host::headless::Type(key);
    host::headless::TypeSnapshot();
    // One Esc leaves the choice, the other the number prompt.
    host::headless::Type({KeyEsc, KeyEsc});
    EnterContributions();
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 28, 11, 4), kit::PadRight(c.Shown, 4)) << c.Name << " after " << c.Keys.size() << " keys";
    EXPECT_EQ(host::headless::BellCount(), c.Bells) << c.Name << " after " << c.Keys.size() << " keys";
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
}

TEST_F(NameChoiceTest, F10TakesTheAccountShownAndEscGivesUpTheEnvelope) {
  host::headless::TypeText("5");  // some entry before, so that the account in memory is another one
  host::headless::Type({KeyEnter, KeyEsc});
  TypeName("smith");
  // KeyUp moves from John to Mary, so the 20 must go to record 4 while John's record 2 keeps its
  // mark.
  host::headless::Type({KeyUp, KeyF10});
  host::headless::TypeText("20");
  host::headless::Type({KeyF10, 'x'});
  TypeName("smith");
  host::headless::Type(KeyEsc);  // while choosing
  int next = Snap();
  RunEntry();
  EXPECT_EQ(General(4, 51), Real6Of(20));
  EXPECT_TRUE(HasMark(Record(2)));
  EXPECT_TRUE(HasMark(Record(5)));
  EXPECT_EQ(Text(next, 26, 10, 23), "Enter Envelope Number: ") << "Esc while choosing: the next envelope";
}

TEST_F(NameChoiceTest, NamesMatchOnlyInFullAndAnEmptyNameGoesBackToTheNumber) {
  // A part of a name and a name with a letter too many both fail. The blank after each ends the
  // notice, and the next TypeName starts again at the number prompt.
  TypeName("smit");
  int part = Snap();
  host::headless::Type(' ');
  TypeName("smithe");
  int longer = Snap();
  host::headless::Type(' ');
  TypeName("");
  int back = Snap();
  RunEntry();
  for (int shot : {part, longer}) {
    EXPECT_EQ(Text(shot, 16, 10, 50), Repeat(' ', 17) + "NAME NOT FOUND" + Repeat(' ', 19));
    EXPECT_EQ(AttributeAt(shot, 33, 10), kWindowHighlight);
  }
  EXPECT_EQ(Text(back, 26, 10, 23), "Enter Envelope Number: ");
  EXPECT_EQ(host::headless::BellCount(), 2) << "no beep for the empty name";
}

}  // namespace
}  // namespace contributions::testing
