// Tests of entry forms.
#include "kit/form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/kit_test_support.h"

namespace {

using host::KeyEnter;
using host::KeyEsc;
using host::KeyF10;
using host::KeyTab;
using host::headless::BellCount;
using host::headless::TextAt;
using kit::testing::Repeat;
using kit::testing::RunUntilScriptEnds;

// Queues the keys in order behind what the script already holds. Tests call it after SetUp, which
// resets the headless machine.
void TypeKeys(const std::vector<int>& keys) {
  for (int key : keys) host::headless::Type(key);
}

// These two equal the defaults of CurrentFieldAttr and OtherFieldAttr in Form. CurrentField and
// the attribute checks depend on that, so a changed default has to be changed here as well.
const uint8_t kCurrent = kit::Attr(kit::Yellow, kit::Black);
const uint8_t kOther = kit::Attr(kit::LightGray, kit::Black);

// An account-like form: two text fields, a state, a zip and two amounts.
class FormTest : public kit::testing::ScreenTest {
 protected:
  // Table tests also call this by hand before a case, so it must give variables, form, screen and
  // key script a fresh start and not merely fill in what is missing.
  void SetUp() override {
    ScreenTest::SetUp();
    lastName_ = "Adams";
    envelope_ = "7";
    state_ = "NY";
    zip_ = "12345";
    generalPledge_ = 25;
    buildingPledge_ = 12.5;
    // A new Form drops the fields and settings of the case before. Without it a second SetUp would
    // append six more fields, numbered 7 to 12. Tests that change a setting must therefore do so
    // after SetUp.
    form_ = kit::Form{};
    // The order of these calls fixes the field numbers the tests count on: last name 1, envelope
    // 2, state 3, zip 4, general pledge 5, building pledge 6. That is why four Tabs lead to the
    // general pledge.
    kit::AddTextField(form_, 14, 5, lastName_, Repeat('*', 15));
    kit::AddTextField(form_, 65, 5, envelope_, "!!!!");
    kit::AddTextField(form_, 47, 11, state_, "@@");
    kit::AddTextField(form_, 63, 11, zip_, Repeat('#', 10));
    kit::AddAmountField(form_, 25, 17, generalPledge_, 12, 0, 10000);
    kit::AddAmountField(form_, 63, 17, buildingPledge_, 12, 0, 10000);
  }

  // The number of the field drawn as the one under the cursor (0: none).
  int CurrentField() const {
    // Looks at the first place of each field and goes on after a match, so that a second
    // highlighted field is reported. It gives a number while a run is waiting for a key; after a
    // run has ended normally all fields are in kOther and the result is 0.
    int found = 0;
    for (size_t i = 0; i < form_.Fields.size(); ++i) {
      const kit::FormField& f = form_.Fields[i];
      if (host::headless::AttributeAt(f.Column, f.Row) == kCurrent) {
        EXPECT_EQ(found, 0) << "two fields drawn as current";
        found = static_cast<int>(i) + 1;
        // The row alone is compared, because the column depends on where in the text the cursor
        // stands.
        EXPECT_EQ(host::CursorRow(), f.Row);
      }
    }
    return found;
  }

  // Reads as many cells as the message has characters, from where a centred message starts on row
  // 24, the default MessageRow. The 39 characters of kEraseAllQuestion start at 40 - 19 = 21.
  std::string MessageRowText(std::string_view message) const {
    return TextAt(40 - static_cast<int>(message.size()) / 2, 24, static_cast<int>(message.size()));
  }

  kit::Form form_;
  std::string lastName_, envelope_, state_, zip_;
  double generalPledge_ = 0, buildingPledge_ = 0;
};

TEST_F(FormTest, TheFieldsFormOneChainThatStopsAtBothEnds) {
  using host::KeyDown;
  using host::KeyShiftTab;
  using host::KeyUp;
  struct Case {
    std::vector<int> keys;
    int field;
  };
  // Seven Downs need five moves to reach field 6 and the other two change nothing. In the long
  // mixed case the sixth Down, Enter and Tab all stay at 6, and Up then gives 5. KeyLeftButton
  // typed without a position counts as Enter.
  const Case cases[] = {
      {{}, 1},
      {{KeyUp}, 1},
      {{KeyShiftTab}, 1},
      {{KeyEnter}, 2},
      {{KeyTab, KeyTab}, 3},
      {{KeyDown, KeyDown, KeyDown}, 4},
      {{host::KeyLeftButton}, 2},
      {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 6},
      {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter, KeyTab, KeyUp}, 5},
      {{KeyTab, KeyTab, KeyShiftTab}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys.size() << " keys");
    SetUp();
    TypeKeys(c.keys);
    // The script holds no F10, so the run is broken off while it waits for a key and the current
    // field is still highlighted. A completed run would have redrawn it in kOther.
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    EXPECT_EQ(CurrentField(), c.field);
  }
}

TEST_F(FormTest, AClickOnAFieldMovesThereAndAClickElsewhereDoesNothing) {
  struct Click {
    int column, row;
    int field;
  };
  // The zip has ten places from column 63, so its last is 63 + 10 - 1 = 72. The envelope has four
  // from 65, so 68 still hits it and 69 does not.
  const Click cases[] = {
      {63, 11, 4},  // the zip's first place
      {72, 11, 4},  // its last
      {68, 5, 2},   // the envelope's last place
      {69, 5, 1},   // one beyond it
      {10, 5, 1},   // a label
      {25, 18, 1},  // below a field
  };
  for (const Click& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << ", row " << c.row);
    SetUp();
    host::headless::TypeClick(c.column, c.row);
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    EXPECT_EQ(CurrentField(), c.field);
  }
}

TEST_F(FormTest, AClickLeavingAFieldChecksAndStoresItAsAMoveKeyDoes) {
  // The digits replace "Adams" in field 1 and the first Tab stores them. Three more Tabs reach the
  // general pledge, where 20000 exceeds the upper bound of 10000.
  host::headless::Type({'9', '9', '9', '9', '9'});
  host::headless::Type(host::KeyTab);
  host::headless::Type(host::KeyTab);
  host::headless::Type(host::KeyTab);
  host::headless::Type(host::KeyTab);
  host::headless::TypeText("20000");
  host::headless::TypeClick(14, 5);  // back to field 1: the pledge is refused first
  // This Esc answers the message and does not end the form. It puts "25" back, so the second click
  // can leave the field.
  host::headless::Type(KeyEsc);      // the message: the old value back
  host::headless::TypeClick(14, 5);
  host::headless::Type(KeyF10);
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(lastName_, "99999");
  EXPECT_EQ(generalPledge_, 25);
}

TEST_F(FormTest, ItDrawsEveryFieldWhenItStartsAndLeavesThemWhenItEnds) {
  RunUntilScriptEnds([&] { kit::RunForm(form_); });
  // "Adams" fills 5 of 15 places; the other ten show character 250, written '\xFA'.
  EXPECT_EQ(TextAt(14, 5, 15), "Adams" + Repeat('\xFA', 10));
  EXPECT_EQ(TextAt(65, 5, 4), "7\xFA\xFA\xFA");
  EXPECT_EQ(TextAt(25, 17, 12), "25" + Repeat('\xFA', 10));
  EXPECT_EQ(TextAt(63, 17, 12), "12.5" + Repeat('\xFA', 8));
  EXPECT_EQ(host::headless::AttributeAt(14, 5), kCurrent);
  EXPECT_EQ(host::headless::AttributeAt(65, 5), kOther);
  EXPECT_TRUE(host::CursorVisible());

  SetUp();
  // RunForm shows the cursor while it runs, so hiding it first is what lets the last check tell a
  // restored cursor from one left on.
  kit::HideCursor();
  form_.DotsInEmptyPlaces = false;
  // Esc does not store the field under the cursor, so "Baker" is lost and the final drawing takes
  // "Adams" from the variable again.
  host::headless::Type({'B', 'a', 'k', 'e', 'r', KeyEsc});
  EXPECT_EQ(kit::RunForm(form_), KeyEsc);
  EXPECT_EQ(TextAt(14, 5, 15), "Adams" + Repeat(' ', 10)) << "the field shows its unchanged variable after Esc";
  EXPECT_EQ(TextAt(65, 5, 4), "7   ");
  for (const kit::FormField& f : form_.Fields) EXPECT_EQ(host::headless::AttributeAt(f.Column, f.Row), kOther);
  EXPECT_FALSE(host::CursorVisible()) << "the cursor is put back as it was";
}

// One text typed into a single field. The bells count the refused characters, since a refused one
// beeps and leaves the text as it was.
struct PictureCase {
  const char* picture;
  const char* typed;
  const char* stored;
  int bells;
};

TEST_F(FormTest, EachPictureTakesItsCharactersAndBeepsAtTheRest) {
  // In "1a2 3" the letter and the blank are refused, which leaves "123" and two beeps. In "a,.:;1
  // b" the '@' places refuse the digit alone and take the blank.
  const PictureCase cases[] = {
      {"**********", "a~ Z{1", "a~ Z{1", 0},
      {"!!!!", "a7b", "A7B", 0},
      {"!!!!", "12aB5", "12AB", 1},  // the fifth character finds the field full
      {"@@@@@@@", "a,.:;1 b", "a,.:; b", 1},
      {"@@", "N-Y", "NY", 1},
      {"##########", "12-3.4Ee", "12-3.4Ee", 0},
      {"##########", "1a2 3", "123", 2},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.picture + std::string(" ") + c.typed);
    SetUp();
    kit::Form form;
    // The first accepted character replaces this text, so no trace of "old" may show up in the
    // stored value.
    std::string value = "old";
    kit::AddTextField(form, 10, 10, value, c.picture);
    host::headless::TypeText(c.typed);
    host::headless::Type(KeyF10);
    EXPECT_EQ(kit::RunForm(form), KeyF10);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(BellCount(), c.bells);
  }
}

// Characters of the PC set above 127 as a terminal types them (ü is 129,
// é 130): the picture decides; a character the PC set lacks is refused.
TEST_F(FormTest, PcCharactersTypedAreTheirCodesAndThePictureDecides) {
  using host::KeyForeignCharacter;
  using host::PcCharacterKey;
  struct Case {
    const char* picture;
    std::vector<int> keys;
    const char* stored;
    int bells;
  };
  // '!' turns 'e' into 'E' but keeps code 130 as it is. In "\x81ller" the escape ends before the
  // 'l', which is no hex digit; a letter from a to f there would be read as part of the code.
  const Case cases[] = {
      {"**********", {'M', PcCharacterKey(129), 'l', 'l', 'e', 'r'}, "M\x81ller", 0},
      {"!!!!", {'e', PcCharacterKey(130)}, "E\x82", 0},
      {"**********", {'a', KeyForeignCharacter, 'b'}, "ab", 1},
      {"@@", {PcCharacterKey(129), 'N'}, "N", 1},
      {"##########", {'1', PcCharacterKey(156)}, "1", 1},
      {"**", {KeyForeignCharacter}, "old", 1},  // refused as the first key: the value stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture + std::string(" ") + c.stored);
    SetUp();
    kit::Form form;
    std::string value = "old";
    kit::AddTextField(form, 10, 10, value, c.picture);
    for (int key : c.keys) host::headless::Type(key);
    host::headless::Type(KeyF10);
    EXPECT_EQ(kit::RunForm(form), KeyF10);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(BellCount(), c.bells);
  }
}

TEST_F(FormTest, AmountsShowWithoutTrailingZerosAndBlankWhenZero) {
  struct Case {
    double value;
    bool blankWhenZero;
    std::string shown;
  };
  for (const Case& c : {Case{25, true, "25"}, Case{12.5, true, "12.5"}, Case{12.345, true, "12.345"},
                        Case{0, true, ""}, Case{0, false, "0"}, Case{-5, true, "-5"}}) {
    SCOPED_TRACE(c.value);
    SetUp();
    // The field points to this variable, so a value set after the field was added is still the one
    // the run draws.
    generalPledge_ = c.value;
    form_.BlankWhenZero = c.blankWhenZero;
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    EXPECT_EQ(TextAt(25, 17, 12), c.shown + Repeat('\xFA', 12 - static_cast<int>(c.shown.size())));
  }
}

// shownAfter is compared only for cases whose last key is Tab. The keys must not be empty, because
// the test looks at the last one.
struct AmountCase {
  const char* name;
  double start;
  std::vector<int> keys;  // typed in the general pledge (field 5), then the form is completed
  double stored;
  const char* shownAfter;
};

TEST_F(FormTest, AmountsStoreTheNumberTypedAndKeepAnUntouchedValueExactly) {
  // The width is 12 places, so 12.345678901234567 shows as "12.345678901" and a third as
  // "0.3333333333". The variables must still hold all their digits, which would fail if the shown
  // text were read back on leaving.
  const AmountCase cases[] = {
      {"a typed amount", 25, {'1', '2', '.', '5', '0', KeyTab}, 12.5, "12.5"},
      {"a leading point", 25, {'.', '5', KeyTab}, 0.5, "0.5"},
      {"a final point", 25, {'5', '.', KeyTab}, 5, "5"},
      {"an empty field is 0", 25, {host::KeyAltD, KeyTab}, 0, ""},
      {"exactly the upper bound", 25, {'1', '0', '0', '0', '0', KeyTab}, 10000, "10000"},
      {"an exponent", 25, {'1', 'E', '2', KeyTab}, 100, "100"},
      {"passing through keeps every digit", 12.345678901234567, {KeyTab}, 12.345678901234567, "12.345678901"},
      {"moving inside without a change keeps it", 1.0 / 3.0, {host::KeyLeft, host::KeyHome, KeyTab}, 1.0 / 3.0,
       "0.3333333333"},
      {"F10 in the field stores it", 25, {'4', '0'}, 40, ""},
  };
  // Each case runs twice: first until the script ends, to see the screen after the field was left,
  // then completed with F10, to see what is stored and that nothing beeped.
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    generalPledge_ = c.start;
    TypeKeys({KeyTab, KeyTab, KeyTab, KeyTab});
    TypeKeys(c.keys);
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    if (c.keys.back() == KeyTab) {  // the field has been left: stored and shown as stored
      EXPECT_EQ(generalPledge_, c.stored);
      EXPECT_EQ(TextAt(25, 17, 12), c.shownAfter + Repeat('\xFA', 12 - static_cast<int>(strlen(c.shownAfter))));
    }

    SetUp();
    generalPledge_ = c.start;
    TypeKeys({KeyTab, KeyTab, KeyTab, KeyTab});
    TypeKeys(c.keys);
    host::headless::Type(KeyF10);
    EXPECT_EQ(kit::RunForm(form_), KeyF10);
    EXPECT_EQ(generalPledge_, c.stored);
    EXPECT_EQ(buildingPledge_, 12.5);
    EXPECT_EQ(BellCount(), 0);
  }
}

TEST_F(FormTest, AFieldIsStoredWhenLeftAndTheOneUnderTheCursorOnlyByF10) {
  // Tab stores "Baker" when the cursor leaves field 1. The "99" is still under the cursor at Esc
  // and is dropped.
  host::headless::Type({'B', 'a', 'k', 'e', 'r', KeyTab, '9', '9', KeyEsc});
  EXPECT_EQ(kit::RunForm(form_), KeyEsc);
  EXPECT_EQ(lastName_, "Baker");
  EXPECT_EQ(envelope_, "7");

  SetUp();
  host::headless::Type({'B', 'a', 'k', 'e', 'r', KeyTab, '9', '9', KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(lastName_, "Baker");
  EXPECT_EQ(envelope_, "99");
  EXPECT_EQ(state_, "NY");

  SetUp();
  host::headless::Type({'B', host::KeyRightButton});
  EXPECT_EQ(kit::RunForm(form_), KeyEsc) << "the right button is Esc";
  EXPECT_EQ(lastName_, "Adams");
}

TEST_F(FormTest, ATextLongerThanItsFieldIsNotCutByPassingThrough) {
  // Five characters in a field of four places. The field shows "A123", which is what its variable
  // gives, so the second Tab finds nothing changed and stores nothing.
  envelope_ = "A1234";
  host::headless::Type({KeyTab, KeyTab, KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(envelope_, "A1234");
  EXPECT_EQ(TextAt(65, 5, 4), "A123");
}

TEST_F(FormTest, EscIsIgnoredWhereItIsNotAllowed) {
  form_.EscAllowed = false;
  // The ignored Esc and right button do not count as a first character: 'Z' still replaces the
  // whole of "Adams".
  host::headless::Type({KeyEsc, host::KeyRightButton, 'Z', KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(lastName_, "Z");
}

struct MessageCase {
  const char* name;
  double start;
  std::vector<int> typed;  // in the general pledge
  int leavingKey;
  std::string message;
};

TEST_F(FormTest, AmountMessagesStandOnTheMessageRowAndKeepTheCursorInTheField) {
  const std::string invalid(kit::kFormInvalidNumberMessage);
  const std::string range = "Error value must be in the range 0 to 10000 - press any key & correct";
  // 1E39 is outside the range too but gets the invalid message, so the text is checked as a number
  // before its range. 10000.01 is just beyond the bound that 10000 itself still meets. The last
  // case types nothing: -5 is refused once the cursor tries to leave it.
  const MessageCase cases[] = {
      {"not a number, leaving", 25, {'1', '-', '2'}, KeyTab, invalid},
      {"not a number, F10", 25, {'1', '.', '2', '.', '3'}, KeyF10, invalid},
      {"a minus alone", 25, {'-'}, host::KeyUp, invalid},
      {"E alone", 25, {'E'}, KeyEnter, invalid},
      {"too large for a Real6", 25, {'1', 'E', '3', '9'}, KeyTab, invalid},
      {"above the range", 25, {'1', '0', '0', '0', '0', '.', '0', '1'}, KeyTab, range},
      {"below the range", 25, {'-', '1'}, KeyF10, range},
      {"an untouched value outside the range", -5, {}, KeyTab, range},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Differs from the default, so the attribute check shows that the form uses its setting.
    form_.MessageAttr = kit::Attr(kit::Black, kit::Cyan);
    generalPledge_ = c.start;
    TypeKeys({KeyTab, KeyTab, KeyTab, KeyTab});
    TypeKeys(c.typed);
    host::headless::Type(c.leavingKey);
    // The run stops with the message still waiting for a key, so its text, colour and single beep
    // can be checked before anything clears it.
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    EXPECT_EQ(MessageRowText(c.message), c.message);
    EXPECT_EQ(host::headless::AttributeAt(40 - static_cast<int>(c.message.size()) / 2, 24), kit::Attr(kit::Black, kit::Cyan));
    EXPECT_EQ(BellCount(), 1);
    EXPECT_EQ(generalPledge_, c.start);

    // A key clears the message; the cursor is still in the field with the
    // text as typed.
    SetUp();
    generalPledge_ = c.start;
    TypeKeys({KeyTab, KeyTab, KeyTab, KeyTab});
    TypeKeys(c.typed);
    // The blank is the key that clears the message.
    TypeKeys({c.leavingKey, ' '});
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    // The row must hold the cells that stood there before the run, not just blanks. ASSERT_EQ
    // stops at the first wrong column instead of reporting up to 80.
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(host::CellAt(column, 24), Before(column, 24)) << column;
    EXPECT_EQ(CurrentField(), 5);
    EXPECT_EQ(generalPledge_, c.start);
  }
}

TEST_F(FormTest, EscAtAMessagePutsThePreviousValueBack) {
  // 99999 is above 10000, so Tab brings the range message and Esc brings back "25", the text from
  // when the cursor came in.
  host::headless::Type({KeyTab, KeyTab, KeyTab, KeyTab, '9', '9', '9', '9', '9', KeyTab, KeyEsc});
  RunUntilScriptEnds([&] { kit::RunForm(form_); });
  EXPECT_EQ(TextAt(25, 17, 12), "25" + Repeat('\xFA', 10));
  EXPECT_EQ(CurrentField(), 5) << "the form goes on, the cursor stays";

  SetUp();
  generalPledge_ = 12.345678901234567;
  // F10 refuses "1-" and Esc restores the shown text. That matches the variable again, so the Tab
  // and F10 after it store nothing and the digits beyond the field's width survive.
  host::headless::Type({KeyTab, KeyTab, KeyTab, KeyTab, '1', '-', KeyF10, KeyEsc, KeyTab, KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(generalPledge_, 12.345678901234567) << "the value put back is the exact one";
}

TEST_F(FormTest, AFieldTheCursorNeverEntersIsNeitherCheckedNorChanged) {
  // Below the range of field 6. F10 in field 5 checks the field under the cursor and does not look
  // at this one.
  buildingPledge_ = -5;
  host::headless::Type({KeyTab, KeyTab, KeyTab, KeyTab, '7', KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(generalPledge_, 7);
  EXPECT_EQ(buildingPledge_, -5);
  EXPECT_EQ(BellCount(), 0);
}

TEST_F(FormTest, NumberTextFieldsMustReadAsANumber) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  for (Case c : {Case{"", true}, Case{"12.5", true}, Case{"-.5", true}, Case{"5.", true}, Case{"1-2", false},
                 Case{"1.2.3", false}, Case{"-", false}, Case{"E", false}, Case{"1E39", false}}) {
    SCOPED_TRACE(c.typed);
    for (int leavingKey : {KeyTab, KeyF10}) {
      SetUp();
      kit::Form form;
      std::string general = "old", building;
      kit::AddNumberTextField(form, 30, 13, general, 8);
      kit::AddNumberTextField(form, 56, 13, building, 8);
      // Needed for the case that types nothing: without it "old" would stay in the field instead
      // of the empty text under test.
      host::headless::Type(host::KeyAltD);
      host::headless::TypeText(c.typed);
      host::headless::Type(leavingKey);
      // An accepted Tab only moves to the second field, so the form needs F10 to end. A refused
      // text gets no further key, which leaves the message standing for the check below.
      if (leavingKey == KeyTab && c.accepted) host::headless::Type(KeyF10);
      if (c.accepted) {
        EXPECT_EQ(kit::RunForm(form), KeyF10);
        EXPECT_EQ(general, c.typed) << "stored as typed";
      } else {
        RunUntilScriptEnds([&] { kit::RunForm(form); });
        EXPECT_EQ(MessageRowText(kit::kFormInvalidNumberMessage), kit::kFormInvalidNumberMessage);
        EXPECT_EQ(general, "old");
      }
    }
  }
}

TEST_F(FormTest, AltDEmptiesTheFieldUnderTheCursor) {
  host::headless::Type({KeyTab, host::KeyAltD, KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(envelope_, "");
  EXPECT_EQ(lastName_, "Adams");
}

TEST_F(FormTest, AltEAsksAndOnYEmptiesEveryField) {
  const std::string question(kit::kEraseAllQuestion);
  host::headless::Type({KeyTab, KeyTab, host::KeyAltE});
  RunUntilScriptEnds([&] { kit::RunForm(form_); });
  EXPECT_EQ(MessageRowText(question), question);
  // The question comes without the beep that the error messages give.
  EXPECT_EQ(BellCount(), 0);

  for (int answer : {'Y', 'y'}) {
    SetUp();
    host::headless::Type({KeyTab, KeyTab, host::KeyAltE, answer});
    RunUntilScriptEnds([&] { kit::RunForm(form_); });
    EXPECT_EQ(CurrentField(), 1);
    // Two places are compared because the narrowest field, the state, has no more than two.
    for (const kit::FormField& f : form_.Fields) EXPECT_EQ(TextAt(f.Column, f.Row, 2), "\xFA\xFA");
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(host::CellAt(column, 24), Before(column, 24));

    SetUp();
    // After Y the cursor is on field 1, yet F10 must store the other emptied fields as well,
    // although the cursor has not been back to them.
    host::headless::Type({KeyTab, KeyTab, host::KeyAltE, answer, KeyF10});
    EXPECT_EQ(kit::RunForm(form_), KeyF10);
    EXPECT_EQ(lastName_, "");
    EXPECT_EQ(envelope_, "");
    EXPECT_EQ(zip_, "");
    EXPECT_EQ(generalPledge_, 0);
    EXPECT_EQ(buildingPledge_, 0);
  }

  SetUp();
  // Erasing changes the fields on the screen, not the variables, so Esc can still abandon it.
  host::headless::Type({KeyTab, KeyTab, host::KeyAltE, 'Y', KeyEsc});
  EXPECT_EQ(kit::RunForm(form_), KeyEsc);
  EXPECT_EQ(state_, "NY") << "Esc after erasing stores nothing";
  EXPECT_EQ(generalPledge_, 25);

  SetUp();
  host::headless::Type({KeyTab, KeyTab, host::KeyAltE, 'N'});
  RunUntilScriptEnds([&] { kit::RunForm(form_); });
  EXPECT_EQ(CurrentField(), 3);
  EXPECT_EQ(TextAt(14, 5, 5), "Adams");
  EXPECT_EQ(TextAt(47, 11, 2), "NY");
}

// What the per-key procedure saw, and what it does with it.
std::vector<std::pair<int, int>> keysSeen;

// FormKeyProc is a plain function pointer and cannot carry a test's state, so the keys go into the
// global keysSeen. They are recorded before any replacement, as the form handed them over.
void RecordingKeyProc(int& key, int& field, int& action) {
  keysSeen.emplace_back(key, field);
  EXPECT_EQ(action, kit::FormActionNone);
  if (key == host::KeyCtrlRight) key = 0;          // handled by the program
  if (key == '!') key = 'X';                       // replaced
  if (key == host::KeyF5) field = 4;               // a jump
  if (key == host::KeyF6) action = kit::FormActionComplete;
  if (key == host::KeyF7) action = kit::FormActionCancel;
}

TEST_F(FormTest, ThePerKeyProcedureSeesEveryKeyAndMayReplaceIt) {
  // The list outlives a single test, and other tests use the same procedure, so it is emptied
  // before its contents are compared.
  keysSeen.clear();
  form_.KeyProc = RecordingKeyProc;
  host::headless::Type({host::KeyCtrlRight, '!', host::KeyLeftButton, host::KeyCtrlRight, KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(lastName_, "X");
  EXPECT_EQ(envelope_, "7");
  EXPECT_EQ(BellCount(), 0) << "a key replaced by 0 is ignored";
  // '!' stands here although 'X' was stored, and the left button appears as KeyEnter. That Enter
  // moved the cursor, so the last two keys are seen in field 2.
  const std::vector<std::pair<int, int>> expected = {
      {host::KeyCtrlRight, 1}, {'!', 1}, {KeyEnter, 1}, {host::KeyCtrlRight, 2}, {KeyF10, 2}};
  EXPECT_EQ(keysSeen, expected);

  SetUp();
  form_.KeyProc = RecordingKeyProc;
  // F5 jumps from field 1 to the zip. This is a Text field with '#' places, so "1-2" is stored
  // although it does not read as a number.
  host::headless::Type({host::KeyF5, '1', '-', '2', host::KeyF6});
  EXPECT_EQ(kit::RunForm(form_), KeyF10) << "the program completes the form";
  EXPECT_EQ(zip_, "1-2");

  SetUp();
  form_.KeyProc = RecordingKeyProc;
  form_.EscAllowed = false;
  // Tab stores "Q" before the cancel, and the cancel does not take it back. F7 ends the form even
  // though Esc is not allowed.
  host::headless::Type({'Q', KeyTab, host::KeyF7});
  EXPECT_EQ(kit::RunForm(form_), KeyEsc) << "the program cancels the form";
  EXPECT_EQ(lastName_, "Q");
}

TEST_F(FormTest, AJumpByTheProcedureChecksTheFieldItLeaves) {
  form_.KeyProc = RecordingKeyProc;
  // A minus alone is no number, so the jump from field 5 to field 4 is stopped by the message as a
  // move key would be.
  host::headless::Type({KeyTab, KeyTab, KeyTab, KeyTab, '-', host::KeyF5});
  RunUntilScriptEnds([&] { kit::RunForm(form_); });
  EXPECT_EQ(MessageRowText(kit::kFormInvalidNumberMessage), kit::kFormInvalidNumberMessage);
}

TEST_F(FormTest, AFormRunsAgainFromField1WithTheValuesAsTheyNowStand) {
  host::headless::Type({KeyTab, '5', '0', KeyF10});
  ASSERT_EQ(kit::RunForm(form_), KeyF10);
  ASSERT_EQ(envelope_, "50");
  lastName_ = "Young";  // the program changes a value between the runs
  RunUntilScriptEnds([&] { kit::RunForm(form_); });
  EXPECT_EQ(CurrentField(), 1);
  EXPECT_EQ(TextAt(14, 5, 5), "Young");
  EXPECT_EQ(TextAt(65, 5, 4), "50\xFA\xFA");

  // Unlike SetUp this leaves the form and its variables alone, so the next run starts from "Young"
  // and "50". The '5' replaces "50" rather than being added to it.
  kit::StartKit();
  host::headless::Type({KeyTab, '5', KeyF10});
  EXPECT_EQ(kit::RunForm(form_), KeyF10);
  EXPECT_EQ(envelope_, "5");
  EXPECT_EQ(lastName_, "Young");
}

TEST_F(FormTest, AFormWithoutFieldsEndsAtOnce) {
  kit::Form empty;
  // No key is queued, so a form that waited for one would throw ScriptExhausted here instead of
  // returning.
  EXPECT_EQ(kit::RunForm(empty), KeyEsc);
  EXPECT_TRUE(ScreenAsBefore());
}

}  // namespace
