// The password screens on the headless machine: what each way of ending
// the two entries leaves in memory and in TITHORA.CFG, and which password
// logs on afterwards.
#include <gtest/gtest.h>

#include <sodium.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/headless.h"
#include "host/keys.h"
#include "kit/text.h"
#include "kit/window.h"
#include "program/logon.h"
#include "program/program_test_support.h"
#include "program/settings.h"
#include "shell/session.h"

namespace program::testing {
namespace {

using host::KeyEnter;
using host::KeyEsc;
using host::headless::SnapshotAttributeAt;
using host::headless::SnapshotTextAt;

// Each text, then its ending key.
void TypeEntries(const std::vector<std::pair<std::string, int>>& entries) {
  // Everything is queued before the screen under test runs; the screen then takes the entries one
  // after another as it asks for them.
  for (const auto& [text, key] : entries) {
    host::headless::TypeText(text);
    host::headless::Type(key);
  }
}

// Asks libsodium directly, not host::PasswordMatches, so that the check does not lean on the code
// the screens themselves use. The call returns 0 for a match.
bool Verifies(const host::PasswordRoom& room, const std::string& password) {
  return crypto_pwhash_str_verify(reinterpret_cast<const char*>(room.data()), password.data(), password.size()) == 0;
}

// The level a log-on with the password reaches: 0 none, 1 user, 2 supervisor.
int LogOnLevel(const std::string& password) {
  // The keys must be queued first, because AskPassword reads until an ending key. It compares with
  // the hashes in memory, so the result shows what a change left there, whether or not it reached
  // the file.
  host::headless::TypeText(password);
  host::headless::Type(KeyEnter);
  bool matched = AskPassword();
  return matched ? (shell::IsSupervisor ? 2 : 1) : 0;
}

// The tests start with "pews" as the user password and "organ" as the supervisor's; the expected
// levels and refusals below rest on these two.
class PasswordScreensTest : public SettingsTest {};

TEST_F(PasswordScreensTest, OnlyANewPasswordTypedTwiceTheSameIsChangedAndSaved) {
  struct Case {
    const char* What;
    std::vector<std::pair<std::string, int>> Entries;
    bool Saved;
    int Beeps;
  };
  // The first three cases end at the first prompt, so they hold one entry. An empty repeat ended
  // with Enter counts as a different one and beeps, while Esc at the repeat leaves silently. In
  // the last case the beep comes from the refused character; what remains is "hymn", so the change
  // goes through.
  const Case cases[] = {
      {"Esc", {{"hymn", KeyEsc}}, false, 0},
      {"empty", {{"", KeyEnter}}, false, 0},
      {"the same password", {{"pews", KeyEnter}}, false, 0},
      {"Esc at the repeat", {{"hymn", KeyEnter}, {"hymn", KeyEsc}}, false, 0},
      {"empty at the repeat", {{"hymn", KeyEnter}, {"", KeyEnter}}, false, 1},
      {"mistyped at the repeat", {{"hymn", KeyEnter}, {"hymm", KeyEnter}}, false, 1},
      {"a new one repeated", {{"hymn", KeyEnter}, {"hymn", KeyEnter}}, true, 0},
      {"a character beyond '~' refused as it is typed", {{"hy\x81mn", KeyEnter}, {"hymn", KeyEnter}}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case needs its own start: the beeps are counted per case, and a password saved by one
    // case would change the outcome of the next.
    Fresh();
    TypeEntries(c.Entries);
    ChangeUserPassword();
    // No key left over shows that the screen asked for as many entries as the case holds; a depth
    // of 0 shows that it took down its windows.
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    EXPECT_EQ(kit::WindowDepth(), 0);
    EXPECT_EQ(host::headless::BellCount(), c.Beeps);
    EXPECT_EQ(ConfigFileWritten(), c.Saved);
    if (c.Saved) {
      shell::ConfigRecord saved = SavedConfig();
      // The whole record is written, so the supervisor's password and the church name are checked
      // as well: changing one password must leave the rest as it was.
      EXPECT_TRUE(Verifies(saved.UserPassword, "hymn"));
      EXPECT_FALSE(Verifies(saved.UserPassword, "pews"));
      EXPECT_TRUE(Verifies(saved.SupervisorPassword, "organ"));
      EXPECT_EQ(saved.ChurchName, "*** CHURCH DATA NOT SET ***");
    }
    // "hymn" and "pews" change places only with a save; otherwise the old password still opens the
    // user level.
    EXPECT_EQ(LogOnLevel("hymn"), c.Saved ? 1 : 0);
    EXPECT_EQ(LogOnLevel("pews"), c.Saved ? 0 : 1);
    EXPECT_EQ(LogOnLevel("organ"), 2);
  }
}

TEST_F(PasswordScreensTest, TheUserWindowAsksAndThenAsksAgainInTheSameColumns) {
  // A snapshot queued among the keys is taken when the input reaches it: 0 shows the empty prompt,
  // 1 the two typed characters, 2 the repeat prompt.
  host::headless::TypeSnapshot();
  host::headless::TypeText("ab");
  host::headless::TypeSnapshot();
  host::headless::Type(KeyEnter);
  host::headless::TypeSnapshot();
  host::headless::TypeText("ab");
  host::headless::Type(KeyEnter);
  ChangeUserPassword();
  ASSERT_EQ(host::headless::SnapshotCount(), 3);
  const std::string dots(10, '\xFA');
  // The width of 33 is a prompt of 21 characters, a field of 10 and two borders, which puts the
  // frame in columns 25 to 57.
  EXPECT_EQ(SnapshotTextAt(0, 25, 6, 33), "\xC9" + std::string(31, '\xCD') + "\xBB");
  // The literal is split after \xBA because the E of "Enter" is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(SnapshotTextAt(0, 25, 7, 33), "\xBA" "Enter User Password: " + dots + "\xBA");
  EXPECT_EQ(SnapshotTextAt(0, 25, 8, 1), "\xC8");
  EXPECT_EQ(SnapshotTextAt(0, 57, 8, 1), "\xBC");
  EXPECT_EQ(SnapshotAttributeAt(0, 26, 7), 0x30);
  // Column 47 is the first of the field (25 + 1 + 21); the typed "ab" shows as two equal marks,
  // not as letters.
  EXPECT_EQ(SnapshotTextAt(1, 47, 7, 10), "\x0F\x0F" + std::string(8, '\xFA'));
  EXPECT_EQ(SnapshotTextAt(2, 25, 7, 33), "\xBA" "Repeat User Password:" + dots + "\xBA");
  EXPECT_TRUE(Verifies(SavedConfig().UserPassword, "ab"));
}

TEST_F(PasswordScreensTest, TheSupervisorWindowAndADifferentRepeat) {
  host::headless::TypeSnapshot();
  TypeEntries({{"psalm", KeyEnter}});
  host::headless::TypeSnapshot();
  TypeEntries({{"psalms", KeyEnter}});
  // Queued behind both entries, so it catches the notice while that is still up.
  host::headless::TypeSnapshot();
  ChangeSupervisorPassword();
  ASSERT_EQ(host::headless::SnapshotCount(), 3);
  const std::string dots(10, '\xFA');
  // Here the prompt has 27 characters, so the window is 27 + 10 + 2 = 39 wide, columns 22 to 60.
  EXPECT_EQ(SnapshotTextAt(0, 22, 7, 39), "\xBA" "Enter Supervisor Password: " + dots + "\xBA");
  EXPECT_EQ(SnapshotTextAt(0, 22, 6, 1), "\xC9");
  EXPECT_EQ(SnapshotTextAt(0, 60, 8, 1), "\xBC");
  EXPECT_EQ(SnapshotTextAt(1, 22, 7, 39), "\xBA" "Repeat Supervisor Password:" + dots + "\xBA");
  // The notice: centred on row 10 in HighlightText on WindowColor, for 5
  // seconds, then what it covered is back.
  EXPECT_EQ(SnapshotTextAt(2, 25, 10, 30), "PASSWORDS DIFFER - NOT CHANGED");
  EXPECT_EQ(SnapshotAttributeAt(2, 25, 10), kit::Attr(shell::ColorScheme.HighlightText, shell::ColorScheme.WindowColor));
  // The column just left of the notice still holds the background: the notice covers no more than
  // its 30 characters.
  EXPECT_EQ(SnapshotTextAt(2, 24, 10, 1), "\xB0");
  EXPECT_GE(host::headless::ElapsedMilliseconds(), 5000);
  EXPECT_EQ(host::headless::RowText(10), std::string(80, '\xB0'));
  EXPECT_EQ(host::headless::BellCount(), 1);
  EXPECT_FALSE(ConfigFileWritten());

  // The refused change left the old hash in place, so the same screen can be used again at once,
  // this time with equal entries.
  TypeEntries({{"psalm", KeyEnter}, {"psalm", KeyEnter}});
  ChangeSupervisorPassword();
  shell::ConfigRecord saved = SavedConfig();
  EXPECT_TRUE(Verifies(saved.SupervisorPassword, "psalm"));
  EXPECT_TRUE(Verifies(saved.UserPassword, "pews"));
  EXPECT_EQ(LogOnLevel("psalm"), 2);
  EXPECT_EQ(LogOnLevel("organ"), 0);
}

// Either level's new password equal to the other level's is turned away
// after the repeat, with the beep and a centred notice for 5 seconds, and
// nothing changes: two levels keep two passwords.
TEST_F(PasswordScreensTest, ANewPasswordEqualToTheOtherLevelsIsRefused) {
  // Change holds the screen to run, so both directions go through the same steps.
  struct Case {
    const char* What;
    void (*Change)();
    const char* Typed;
  };
  const Case cases[] = {
      {"the user password set to the supervisor's", ChangeUserPassword, "organ"},
      {"the supervisor password set to the user's", ChangeSupervisorPassword, "pews"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Fresh();
    TypeEntries({{c.Typed, KeyEnter}, {c.Typed, KeyEnter}});
    host::headless::TypeSnapshot();
    c.Change();
    ASSERT_EQ(host::headless::SnapshotCount(), 1);
    // 45 characters centred on 80 columns leave 35 free, 18 of them on the left.
    EXPECT_EQ(SnapshotTextAt(0, 18, 10, 45), "the user and supervisor passwords must differ");
    EXPECT_GE(host::headless::ElapsedMilliseconds(), 5000);
    EXPECT_EQ(host::headless::BellCount(), 1);
    EXPECT_EQ(kit::WindowDepth(), 0);
    EXPECT_FALSE(ConfigFileWritten());
    // Both old passwords still reach their own levels, so neither hash was touched in memory.
    EXPECT_EQ(LogOnLevel("pews"), 1);
    EXPECT_EQ(LogOnLevel("organ"), 2);
  }
}

TEST_F(PasswordScreensTest, AConfigurationThatCannotBeSavedKeepsTheNewPasswordUntilTheEnd) {
  // A directory under the name of the configuration file stands in the way of writing it, which
  // makes the save fail.
  std::filesystem::create_directory(work_ / shell::kConfigFileName);
  TypeEntries({{"hymn", KeyEnter}, {"hymn", KeyEnter}});
  host::headless::TypeSnapshot();
  ChangeUserPassword();
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(SnapshotTextAt(0, 6, 6, 28), "UNABLE TO SAVE CONFIGURATION");
  EXPECT_EQ(kit::WindowDepth(), 0);
  // ChangePassword puts the new hash in memory before it saves, so after a failed save the new
  // password logs on and the old one does not.
  EXPECT_EQ(LogOnLevel("hymn"), 1);
  EXPECT_EQ(LogOnLevel("pews"), 0);
}

}  // namespace
}  // namespace program::testing
