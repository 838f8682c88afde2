// The shell on the headless machine: the menus' task numbers, the data path
// screen, the password check and the exit handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/calendar.h"
#include "host/exit.h"
#include "host/headless.h"
#include "host/keys.h"
#include "host/password.h"
#include "host/run_time_errors.h"
#include "kit/window.h"
#include "program/dispatch.h"
#include "program/exit_handler.h"
#include "program/logon.h"
#include "program/menus.h"
#include "program/privacy_notice.h"
#include "program/task_numbers.h"
#include "shell/background.h"
#include "shell/change_refusal.h"
#include "shell/color_scheme.h"
#include "shell/config.h"
#include "shell/data_path.h"
#include "shell/end_program.h"
#include "shell/session.h"
#include "store/access_error.h"
#include "store/account_file_names.h"
#include "store/account_files.h"
#include "store/index_change.h"
#include "store/index_file.h"
#include "store/store_test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the shell's menus, screens and end-of-program steps on the headless host and checks what
// they leave behind. A test queues its keys before the call that reads them, because the call
// returns only when it has finished with the keyboard; the test then looks at the result, the
// screen, the bell count and the files. A queued snapshot records the screen at the moment the
// waiting code reaches it, so a box that is gone after the call can still be examined. The tests
// share the program's global settings and work by relative file names in a temporary directory
// that SetUp makes current and TearDown removes.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::headless::Reset();
    kit::StartKit();
    shell::ChooseColorScheme();
    shell::BuildBackgroundScreen();
    // The process id keeps two runs at the same time apart. Tests of one run get the same name, so
    // anything left under it is removed before the directory is made.
    work_ = fs::temp_directory_path() / ("tithora-shell-" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    // Read before the directory is changed, since TearDown needs the place to go back to.
    previous_ = fs::current_path();
    fs::current_path(work_);
  }
  void TearDown() override {
    // Leave the directory before deleting it: the next SetUp asks for the current path, which
    // fails once that directory no longer exists.
    fs::current_path(previous_);
    fs::remove_all(work_);
  }
  fs::path work_;
  fs::path previous_;
};

using host::KeyDown;
using host::KeyEnter;
using host::KeyEsc;
using host::KeyUp;

TEST_F(ShellTest, ChooseTaskGivesTheTaskNumbersOfTheMenus) {
  struct Case {
    bool Supervisor;
    std::vector<int> Keys;
    int TaskNumber;
  };
  // The arrows wrap around: from item 5 of the user menu Up gives 4 and Down gives 1. Under the
  // maintenance menu the first Esc only returns to the main menu and the second one gives 0.
  const Case cases[] = {
      {false, {KeyEnter}, 5},                 // eXit to DOS highlighted at first
      {false, {'n', 'b', 's', 'm', 'c'}, 1},  // not in the user menu: nothing
      {false, {KeyUp, KeyEnter}, 4},
      {false, {KeyDown, KeyEnter}, 1},
      {false, {KeyEsc}, 0},
      {true, {'m', 'y'}, 14},
      {true, {'M', 'U'}, 9},
      {true, {'m', KeyEsc, KeyEsc}, 0},
      {true, {'m', KeyEsc, KeyEnter, 'p'}, 12},  // Enter on the highlighted Maintenance menu
      {true, {'b'}, 7},
  };
  for (const Case& c : cases) {
    host::headless::Reset();
    kit::StartKit();
    // Must be set before ChooseTask, which offers the supervisor's items by it: 'b' is passed over
    // in the user menu but gives 7 here.
    shell::IsSupervisor = c.Supervisor;
    for (int key : c.Keys) host::headless::Type(key);
    EXPECT_EQ(program::ChooseTask(), c.TaskNumber) << "case ending in " << c.Keys.back();
    EXPECT_EQ(kit::WindowDepth(), 0);
    // An empty queue shows that the keys without a menu item were read and passed over, and that
    // the choice was made by the last key and not by an earlier one.
    EXPECT_EQ(host::headless::PendingKeys(), 0);
    EXPECT_EQ(host::headless::RowText(1), std::string(80, '\xB0')) << "the background is back";
  }
}

TEST_F(ShellTest, WhileTheDataDirectoryCannotBeWrittenTheTasksThatChangeAccountsAreRefused) {
  store::DataDirectoryReadOnly = true;
  // Tasks 1, 6, 11 and 14, reached through the dispatcher as a menu choice would reach them.
  for (program::TaskNumber task : {program::kAddContributions, program::kAddAccounts, program::kRepairIndexes,
                                 program::kNewYearSetup}) {
    host::headless::Reset();
    kit::StartKit();
    // The snapshot stands before the space in the queue: it is taken while the refusal waits, and
    // the space then closes the box.
    host::headless::TypeSnapshot();
    host::headless::Type(' ');
    program::DispatchTask(task);
    ASSERT_EQ(host::headless::SnapshotCount(), 1) << task;
    // The whole of row 10 is searched, so the test does not depend on the column at which the
    // refusal begins.
    EXPECT_NE(host::headless::SnapshotTextAt(0, 1, 10, 80).find(store::kReadOnlyRefusal), std::string::npos) << task;
    EXPECT_EQ(host::headless::BellCount(), 1) << task;
    EXPECT_EQ(kit::WindowDepth(), 0);
  }
  // The flag is global and would make the tests that follow in this process see a read-only
  // directory.
  store::DataDirectoryReadOnly = false;
}

TEST_F(ShellTest, TheDataPathScreenStoresCapitalsWithOneBackslashAndSavesOnlyChanges) {
  struct Case {
    std::string Stored;
    std::string Typed;  // after the field was emptied with Alt-D
    int EndingKey;
    std::string Expected;
    bool Saved;
  };
  // The first two cases end in the same path: a missing backslash is added, one already typed is
  // not doubled. An emptied field stays empty and does not become a lone backslash.
  const Case cases[] = {
      {"", "c:\\church\\data", KeyEnter, "C:\\CHURCH\\DATA\\", true},
      {"", "C:\\CHURCH\\DATA\\", KeyEnter, "C:\\CHURCH\\DATA\\", true},
      {"C:\\OLD\\", "", KeyEnter, "", true},
      {"C:\\OLD\\", "d:\\new", KeyEsc, "C:\\OLD\\", false},
  };
  for (const Case& c : cases) {
    // With the file gone beforehand, its existence after the call tells whether this case saved.
    // Removing a file that is not there is no error.
    fs::remove("TITHORA.CFG");
    shell::DataPath = c.Stored;
    host::headless::Type(host::KeyAltD);
    host::headless::TypeText(c.Typed);
    host::headless::Type(c.EndingKey);
    shell::SetDataPath();
    EXPECT_EQ(shell::DataPath, c.Expected) << c.Typed;
    EXPECT_EQ(fs::exists("TITHORA.CFG"), c.Saved) << c.Typed;
    EXPECT_EQ(kit::WindowDepth(), 0);
  }
  // Enter without editing a path in capitals with its backslash: no save.
  fs::remove("TITHORA.CFG");
  // Capitals and backslash are already as the screen would store them, so the result equals the
  // old value and there is nothing to save.
  shell::DataPath = "C:\\CHURCH\\DATA\\";
  host::headless::Type(KeyEnter);
  shell::SetDataPath();
  EXPECT_FALSE(fs::exists("TITHORA.CFG"));
}

// The privacy check looks at the data directory and its data files; a
// program beside them, readable and runnable by all, is no donor's data.
TEST_F(ShellTest, ThePrivacyCheckLooksAtTheDataFilesNotAtAProgramBesideThem) {
  struct Case {
    const char* Name;
    fs::perms Mode;
    bool Open;
  };
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms program = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;
  const Case cases[] = {
      {"TITHORA.EXE", program, false},
      {"TITHORA.DAT", owner | fs::perms::others_read, true},
      {"TITHORA.YR", owner | fs::perms::group_read, true},
      {"TITHORA.NAM", owner, false},
  };
  // The directory has to be closed to others first; open, it would make the answer true for each
  // file, as the last check of this test shows.
  fs::permissions(work_, fs::perms::owner_all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // One file at a time: a data file left from the case before could decide the answer in place
    // of the file under test.
    for (const fs::directory_entry& entry : fs::directory_iterator(work_)) fs::remove(entry.path());
    std::ofstream(work_ / c.Name) << "x";
    // Set explicitly because the mode of a newly created file depends on the umask of whoever runs
    // the test.
    fs::permissions(work_ / c.Name, c.Mode);
    EXPECT_EQ(program::OpenToOthers(work_.string()), c.Open);
  }
  // The file still there is TITHORA.NAM, readable by its owner only, so a true answer can come
  // only from the mode of the directory.
  fs::permissions(work_, program);
  EXPECT_TRUE(program::OpenToOthers(work_.string())) << "the directory itself";
}

TEST_F(ShellTest, ThePasswordDecidesTheLevel) {
  ASSERT_TRUE(host::HashPassword("pews", shell::UserPasswordHash));
  ASSERT_TRUE(host::HashPassword("organ", shell::SupervisorPasswordHash));
  struct Case {
    std::string Typed;
    bool Matched;
    bool Supervisor;
  };
  // The order matters: "Pews" follows "organ", so it also checks that a failed entry takes the
  // supervisor level away again. It differs from the user password only in its capital.
  for (const Case& c : {Case{"pews", true, false}, Case{"organ", true, true}, Case{"Pews", false, false},
                        Case{"", false, false}}) {
    host::headless::TypeText(c.Typed);
    host::headless::Type(KeyEnter);
    EXPECT_EQ(program::AskPassword(), c.Matched) << c.Typed;
    EXPECT_EQ(shell::IsSupervisor, c.Supervisor) << c.Typed;
  }
  // The right supervisor password is typed in full, so only the Esc can be the reason for the
  // refusal.
  host::headless::TypeText("organ");
  host::headless::Type(KeyEsc);
  EXPECT_FALSE(program::AskPassword()) << "Esc gives the empty text";
}

TEST_F(ShellTest, KeysTypedAheadOfTheTitleScreenAreDiscarded) {
  ASSERT_TRUE(host::HashPassword("pews", shell::UserPasswordHash));
  ASSERT_TRUE(host::HashPassword("organ", shell::SupervisorPasswordHash));
  // This F10 is there before the title screen and must be thrown away; the one queued by Type is
  // the one that counts. Were both read, one F10 too many would reach the password question.
  host::headless::TypeAhead({host::KeyF10});
  host::headless::Type(host::KeyF10);
  host::headless::TypeText("pews");
  host::headless::Type(KeyEnter);
  program::TitleScreen();
  EXPECT_FALSE(shell::IsSupervisor);
  EXPECT_EQ(host::headless::PendingKeys(), 0);
}

// A password hash damaged in TITHORA.CFG opens nothing: the next good
// log-on of the other level says so, and sound ones say nothing.
TEST_F(ShellTest, ADamagedPasswordIsNamedAtTheNextLogOnOfTheOtherLevel) {
  enum class Damaged { None, User, Supervisor };
  struct Case {
    const char* Typed;
    Damaged Room;
    const char* Said;  // empty: no notice
  };
  const Case cases[] = {
      {"organ", Damaged::User, "The user password kept in TITHORA.CFG is damaged:"},
      {"pews", Damaged::Supervisor, "The supervisory password kept in TITHORA.CFG is"},
      {"organ", Damaged::None, ""},
      {"pews", Damaged::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Both hashes are made anew in each pass, because the pass before may have damaged one of
    // them.
    ASSERT_TRUE(host::HashPassword("pews", shell::UserPasswordHash));
    ASSERT_TRUE(host::HashPassword("organ", shell::SupervisorPasswordHash));
    EXPECT_TRUE(host::PasswordHashSound(shell::UserPasswordHash));
    EXPECT_TRUE(host::PasswordHashSound(shell::SupervisorPasswordHash));
    // Bytes without an end, and a hash whose name is broken.
    if (c.Room == Damaged::User) shell::UserPasswordHash.fill('A');
    if (c.Room == Damaged::Supervisor) shell::SupervisorPasswordHash[1] = 'X';
    host::headless::Reset();
    host::headless::Type(host::KeyF10);
    host::headless::TypeText(c.Typed);
    host::headless::Type(KeyEnter);
    // Reached only if something still waits for a key after the log-on. Without a notice the
    // snapshot and the space stay unread, the count stays 0, and the Reset of the next pass clears
    // them.
    host::headless::TypeSnapshot();
    host::headless::Type(' ');
    program::TitleScreen();
    const std::string said = c.Said;
    if (said.empty()) {
      EXPECT_EQ(host::headless::SnapshotCount(), 0) << "a notice waited for a key";
      continue;
    }
    ASSERT_EQ(host::headless::SnapshotCount(), 1);
    EXPECT_EQ(host::headless::SnapshotTextAt(0, 13, 10, static_cast<int>(said.size())), said);
    EXPECT_EQ(host::headless::PendingKeys(), 0);
  }
}

TEST_F(ShellTest, TheExitHandlerShowsTheTextOfTheCodeAndWaitsOnlyForOtherCodes) {
  // Line: how the line on the standard error at the end begins.
  struct Case {
    int Code;
    std::string Text;
    std::string Line;
  };
  for (const Case& c :
       {Case{0, "", ""}, Case{17, " Error Number: 17 ", "TITHORA.EXE: ended by run-time error 17: Cannot rename"},
        Case{252, " Error: DOS Clock Not Set ", "TITHORA.EXE: the clock of this machine is not set"},
        Case{253, " Error: Data Files Missing ", "TITHORA.EXE: the account files of the data path . (/"},
        Case{254, " Error: TITHORA.CFG File Missing ", "TITHORA.EXE: cannot open TITHORA.CFG (/"},
        Case{255, " Error: Invalid Password Entered ", "TITHORA.EXE: three wrong passwords were entered"}}) {
    host::headless::Reset();
    kit::StartKit();
    // Built again for each code, since the handler disposes of the background, as checked below.
    shell::BuildBackgroundScreen();
    EXPECT_EQ(program::ExitText(c.Code), c.Text);
    // Only the beginning is compared. Where a path follows, the expected text stops at its first
    // slash, as the rest contains the process id.
    EXPECT_TRUE(program::EndLine(c.Code).starts_with(c.Line)) << program::EndLine(c.Code);
    program::ExitHandler(c.Code);
    EXPECT_EQ(host::EndMessage(), program::EndLine(c.Code)) << "the line for the standard error, set once";
    EXPECT_FALSE(shell::BackgroundScreenExists());
    // Centred on column 40: " Error Number: 17 " has 18 characters and begins at 40 - 9 = 31.
    int column = 40 - static_cast<int>(c.Text.size()) / 2;
    if (c.Text.empty()) {
      EXPECT_EQ(host::headless::RowText(12), std::string(80, ' '));
      EXPECT_EQ(host::headless::BellCount(), 0);
      EXPECT_EQ(host::headless::ElapsedMilliseconds(), 0);
    } else {
      EXPECT_EQ(host::headless::TextAt(column, 12, static_cast<int>(c.Text.size())), c.Text);
      // Foreground 14 on background 4, yellow on red.
      EXPECT_EQ(host::headless::AttributeAt(column, 12), 0x4E);
      EXPECT_EQ(host::headless::BellCount(), 1);
      // No key is queued, so the wait runs its full length on the headless clock.
      EXPECT_GE(host::headless::ElapsedMilliseconds(), 7000) << "waits up to 7 seconds for a key";
    }
  }
}

// Sunday entry only when the clock's year is the records' year, and no
// change at all in a kept year; the box says why.
TEST_F(ShellTest, EntryIsRefusedInAnotherYearAndChangesInAKeptYear) {
  struct Case {
    int Y, M, D, RecordsYear;
    bool Kept;
    const char* Refusal;  // empty: entry runs
  };
  // The year alone decides, however near the dates are: January 1 is refused for the records of
  // the day before. In the last case both reasons hold, and the box names the kept year.
  const Case cases[] = {
      {2027, 1, 10, 2026, false, "RECORDS OF 2026 - NO ENTRY FOR 2027 - SEE SUPERVISOR"},
      {2027, 1, 1, 2026, false, "RECORDS OF 2026 - NO ENTRY FOR 2027 - SEE SUPERVISOR"},
      {2026, 12, 31, 2027, false, "RECORDS OF 2027 - NO ENTRY FOR 2026 - SEE SUPERVISOR"},
      {2026, 12, 27, 2026, false, ""},
      {2027, 1, 3, 2027, false, ""},
      {2027, 1, 10, 2026, true, "KEPT YEAR 2026 - READ ONLY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.M) + "/" + std::to_string(c.D) + "/" + std::to_string(c.Y) + " records of " +
                 std::to_string(c.RecordsYear) + (c.Kept ? ", kept" : ""));
    host::headless::Reset();
    // The clock comes first, because ComputeCalendar works from it.
    host::headless::SetClock({c.Y, c.M, c.D, 10, 0, 0});
    calendar::ComputeCalendar();
    calendar::SetRecordsYear(static_cast<uint16_t>(c.RecordsYear), c.Kept);
    store::AccountFilesReadOnly = c.Kept;
    const bool refused = *c.Refusal != 0;
    // Keys are queued only when a box is expected. Otherwise they would stay unread and be taken
    // by the ChangeRefused call further down.
    if (refused) {
      host::headless::TypeSnapshot();
      host::headless::Type(' ');
    }
    // Taken before the call, so that only a bell rung by this refusal is counted.
    const int bells = host::headless::BellCount();
    EXPECT_EQ(shell::EntryRefusedForTheYear(), refused);
    EXPECT_EQ(host::headless::BellCount() > bells, refused);
    if (refused) {
      ASSERT_EQ(host::headless::SnapshotCount(), 1);
      const std::string text = c.Refusal;
      // Centred on column 42: the 52 characters of the first refusal begin at 42 - 26 = 16, the 26
      // of the kept year at 29.
      EXPECT_EQ(host::headless::SnapshotTextAt(0, 42 - static_cast<int>(text.size()) / 2, 10,
                                               static_cast<int>(text.size())),
                text);
    }
    // Closes the box that ChangeRefused shows in a kept year; in the other cases it is left for
    // the next Reset to clear.
    host::headless::Type(' ');
    EXPECT_EQ(shell::ChangeRefused(), c.Kept);
    store::AccountFilesReadOnly = false;
  }
}

// The end of the program with the account files open and an index changed:
// a normal end flushes them and the mark of index changes goes; the file
// layer's fatal error (which ends with 0 too) only closes them, and the
// mark stays for the next log-on's rebuild.
TEST_F(ShellTest, OnlyAnEndThatIsNoFatalErrorOfTheFilesRemovesTheMarkOfIndexChanges) {
  struct Case {
    const char* What;
    bool FatalError;
    bool MarkLeft;
  };
  for (const Case& c : {Case{"eXit to DOS", false, false}, Case{"the file layer's fatal error", true, true}}) {
    SCOPED_TRACE(c.What);
    host::headless::Reset();
    kit::StartKit();
    shell::BuildBackgroundScreen();
    shell::DataPath.clear();
    ASSERT_TRUE(store::testing::MakeEmptyAccountFiles());
    store::OpenAccountFiles("");
    ASSERT_TRUE(store::DataFileOpen && store::NameIndexOpen && store::NumberIndexOpen);
    std::string key = store::MakeKey("SMITH", store::kNameKeyLength);
    store::AddKey(store::NameIndex, 1, key);
    // The mark must exist before the end, or its absence after a normal end would prove nothing.
    ASSERT_TRUE(fs::exists(store::kIndexChangeMarkFileName));
    // Makes the end of the program run the real handler, whose treatment of the open files is what
    // this test is about.
    host::SetExitProcedure(program::ExitHandler);
    try {
      if (c.FatalError)
        store::FatalError(host::kDiskReadError, store::kDataFileName, 1);
      else
        shell::EndProgram(host::kExitNormal);
    } catch (const host::headless::ProgramEnded& ended) {
      // Both ends give the same exit code, so the code cannot tell them apart; the mark on the
      // disk does.
      EXPECT_EQ(ended.ExitCode, host::kExitNormal);
    }
    // Taken off again so that a program end in a later test does not run this handler.
    host::SetExitProcedure(nullptr);
    EXPECT_FALSE(store::DataFileOpen || store::NameIndexOpen || store::NumberIndexOpen);
    EXPECT_EQ(fs::exists(store::kIndexChangeMarkFileName), c.MarkLeft);
    fs::remove(store::kIndexChangeMarkFileName);
  }
}

}  // namespace
