// The church-data screen on the headless machine: its window, its six
// fields and what reaches memory and TITHORA.CFG on F10 and on Esc.
#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/window.h"
#include "program/program_test_support.h"
#include "program/settings.h"

namespace program::testing {
namespace {

using host::KeyEnter;
using host::KeyEsc;
using host::KeyF10;
using host::headless::SnapshotAttributeAt;
using host::headless::SnapshotTextAt;

// Runs the church-data form against keys queued beforehand: EditChurchData takes them as it runs,
// so each test types its whole session first and ends it with F10 or Esc. The tests then look at
// snapshots of the screen, the bell count, shell::Config in memory and the saved record. Keeping
// memory and file apart matters, since a field reaches memory when the cursor leaves it but the
// file only on F10.
const int kCyanWindow = 0x30;   // black on cyan
const int kCurrentField = 0x4E;  // yellow on red

class ChurchDataScreenTest : public SettingsTest {};

TEST_F(ChurchDataScreenTest, TheWindowItsLabelsAndItsFields) {
  shell::Config.ChurchName = "First Church";
  shell::Config.ChurchState = "IL";
  // Snapshots are queued like keys. Number 0 shows the form as it opens, number 1 the question
  // raised by Alt-E.
  host::headless::TypeSnapshot();
  host::headless::Type(host::KeyAltE);
  host::headless::TypeSnapshot();
  host::headless::Type('n');
  host::headless::Type(KeyEsc);
  EditChurchData();
  ASSERT_EQ(host::headless::SnapshotCount(), 2);
  auto text = [](int column, int row, int length) { return SnapshotTextAt(0, column, row, length); };
  // The window is 60 columns wide. The title with its blanks takes 13 of the 58 between the
  // corners, leaving 45, and the odd one falls on the right: 22 and 23. The title therefore starts
  // at column 10 + 1 + 22 = 33, whose colour is checked below.
  EXPECT_EQ(text(10, 7, 60), "\xC9" + std::string(22, '\xCD') + " CHURCH DATA " + std::string(23, '\xCD') + "\xBB");
  EXPECT_EQ(text(10, 13, 60),
            "\xC8" + std::string(18, '\xCD') + " Press F10 when done " + std::string(19, '\xCD') + "\xBC");
  EXPECT_EQ(text(10, 9, 1), "\xBA");
  EXPECT_EQ(text(69, 12, 1), "\xBA");
  // Column 9 from row 8 down and the row below the window are where a shadow would fall; the
  // background character there shows that none was drawn.
  EXPECT_EQ(text(9, 8, 1), "\xB0") << "no shadow";
  EXPECT_EQ(text(10, 14, 60), std::string(60, '\xB0'));
  EXPECT_EQ(SnapshotAttributeAt(0, 10, 7), kCyanWindow);
  EXPECT_EQ(SnapshotAttributeAt(0, 33, 7), kCyanWindow);

  struct Place {
    int LabelColumn, Row;
    std::string Label;
    int FieldColumn;
    std::string Shown;
  };
  // The character 0xFA fills the unused room of a field, so these strings also fix the lengths: 12
  // + 38 = 50 for the name, while "IL" fills the state completely.
  const Place places[] = {
      {12, 9, "Name:", 18, "First Church" + std::string(38, '\xFA')},
      {12, 10, "Street:", 20, std::string(40, '\xFA')},
      {12, 11, "City:", 18, std::string(20, '\xFA')},
      {41, 11, "State:", 48, "IL"},
      {52, 11, "Zip:", 57, std::string(10, '\xFA')},
      {12, 12, "Phone:", 19, std::string(8, '\xFA')},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.Label);
    EXPECT_EQ(text(p.LabelColumn, p.Row, static_cast<int>(p.Label.size())), p.Label);
    EXPECT_EQ(SnapshotAttributeAt(0, p.LabelColumn, p.Row), kCyanWindow);
    EXPECT_EQ(text(p.FieldColumn, p.Row, static_cast<int>(p.Shown.size())), p.Shown);
    EXPECT_EQ(text(p.FieldColumn + static_cast<int>(p.Shown.size()), p.Row, 1), " ") << "the field ends there";
    // The cursor starts in the name. The city begins at column 18 as well, so the row is needed to
    // tell them apart.
    EXPECT_EQ(SnapshotAttributeAt(0, p.FieldColumn, p.Row), p.FieldColumn == 18 && p.Row == 9 ? kCurrentField
                                                                                              : kCyanWindow);
  }
  // Alt-E asks on row 24 in black on cyan; N leaves the fields as they are.
  std::string question = "Erase all entries!  Are you sure? (Y/N)";
  // The question has 39 characters, so it starts at 40 - 19 = 21.
  int column = 40 - static_cast<int>(question.size()) / 2;
  EXPECT_EQ(SnapshotTextAt(1, column, 24, static_cast<int>(question.size())), question);
  EXPECT_EQ(SnapshotAttributeAt(1, column, 24), kCyanWindow);
  EXPECT_EQ(shell::Config.ChurchName, "First Church");
  EXPECT_EQ(shell::Config.ChurchState, "IL");
  EXPECT_EQ(kit::WindowDepth(), 0);
  EXPECT_EQ(host::headless::RowText(9), std::string(80, '\xB0'));
  EXPECT_FALSE(ConfigFileWritten());
}

TEST_F(ChurchDataScreenTest, F10StoresEveryFieldInItsPlaceAndSaves) {
  // Enter follows every one of these, even "OR" and the zip that fill their fields, so a full
  // field must not move the cursor on by itself. The phone gets no Enter: F10 has to store the
  // field under the cursor too.
  for (const char* typed : {"Grace Chapel", "12 Elm Road", "Salem", "OR", "97301-1234"}) {
    host::headless::TypeText(typed);
    host::headless::Type(KeyEnter);
  }
  host::headless::TypeText("555-0199");
  host::headless::Type(KeyF10);
  EditChurchData();
  EXPECT_EQ(host::headless::BellCount(), 0) << "a zip of 5 digits, a hyphen and 4 digits is accepted";
  // The same values are expected in memory and in the record read back, so a field stored in the
  // wrong place shows in both.
  for (const shell::ConfigRecord& record : {shell::Config, SavedConfig()}) {
    EXPECT_EQ(record.ChurchName, "Grace Chapel");
    EXPECT_EQ(record.ChurchStreet, "12 Elm Road");
    EXPECT_EQ(record.ChurchCity, "Salem");
    EXPECT_EQ(record.ChurchState, "OR");
    EXPECT_EQ(record.ChurchZip, "97301-1234");
    EXPECT_EQ(record.ChurchPhone, "555-0199");
  }
  EXPECT_EQ(kit::WindowDepth(), 0);
}

TEST_F(ChurchDataScreenTest, LettersAreRefusedInTheZipAndThePhoneAndDigitsInTheState) {
  // Passes over the name, the street and the city.
  for (int i = 0; i < 3; ++i) host::headless::Type(KeyEnter);
  host::headless::TypeText("O1R");  // the state
  host::headless::Type(KeyEnter);
  host::headless::TypeText("9x7a3");
  host::headless::Type(KeyEnter);
  // The phone takes the letter E and refuses Q, though both its picture and the zip's use the same
  // code.
  host::headless::TypeText("5E5-Q1");
  host::headless::Type(KeyF10);
  EditChurchData();
  EXPECT_EQ(host::headless::BellCount(), 4);  // 1, x, a, Q
  shell::ConfigRecord saved = SavedConfig();
  EXPECT_EQ(saved.ChurchState, "OR");
  EXPECT_EQ(saved.ChurchZip, "973");
  EXPECT_EQ(saved.ChurchPhone, "5E5-1");
}

TEST_F(ChurchDataScreenTest, EscKeepsTheFieldsLeftInMemoryAndALaterPasswordChangeWritesThem) {
  shell::Config.ChurchStreet = "1 Old Street";
  host::headless::TypeText("Grace Chapel");
  host::headless::Type(KeyEnter);  // the name is stored: the cursor leaves it
  host::headless::TypeText("9 New Street");
  host::headless::Type(KeyEsc);    // the street under the cursor is not
  EditChurchData();
  EXPECT_EQ(shell::Config.ChurchName, "Grace Chapel");
  EXPECT_EQ(shell::Config.ChurchStreet, "1 Old Street");
  EXPECT_FALSE(ConfigFileWritten());

  // Saving the password writes the whole configuration, so the name left in memory by Esc goes to
  // the file with it.
  for (int i = 0; i < 2; ++i) {
    host::headless::TypeText("hymn");
    host::headless::Type(KeyEnter);
  }
  ChangeUserPassword();
  shell::ConfigRecord saved = SavedConfig();
  EXPECT_EQ(saved.ChurchName, "Grace Chapel");
  EXPECT_EQ(saved.ChurchStreet, "1 Old Street");
}

TEST_F(ChurchDataScreenTest, TheChainStaysPutAtItsEnds) {
  // Up at the name stays there; Shift-Tab from the street goes back to it.
  host::headless::Type({host::KeyUp, host::KeyShiftTab});
  host::headless::TypeText("A");
  // Enter moves to the street and Shift-Tab back to the name. Typing into a field just entered
  // replaces its text, so the "B" below takes the place of "A".
  host::headless::Type({KeyEnter, host::KeyShiftTab});
  host::headless::TypeText("B");
  // Down from the phone stays in the phone.
  for (int i = 0; i < 7; ++i) host::headless::Type(host::KeyDown);
  // Five of the seven Downs reach the phone and two must do nothing. Tab must do nothing either:
  // had it entered the field anew, "2" would replace "1" and not follow it.
  host::headless::TypeText("1");
  host::headless::Type(host::KeyTab);
  host::headless::TypeText("2");
  host::headless::Type(KeyF10);
  EditChurchData();
  EXPECT_EQ(shell::Config.ChurchName, "B");
  EXPECT_EQ(shell::Config.ChurchStreet, "");
  EXPECT_EQ(shell::Config.ChurchPhone, "12");
}

}  // namespace
}  // namespace program::testing
