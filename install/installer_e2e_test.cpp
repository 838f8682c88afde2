// The installer end to end, with the answers piped in: every path of the
// dialogue, what each leaves on the disk, and every way it can end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/password.h"
#include "install/install_test_support.h"

namespace install::testing {
namespace {

namespace fs = std::filesystem;

// The empty strings at both ends are the blank lines around the notice. No bell follows an abort,
// unlike a failed or a complete installation, so the tests that end with this text also check that
// none is rung.
const std::string kAborted = Lines({"", "Installation aborted at user's request.....", ""});
// The reason on a line of its own, then the end of a failed installation.
std::string Failed(std::string_view reason) { return std::string(reason) + "\nInstallation failed.....\n\a"; }
// The leading newline is the empty WriteLine of RunInstallation and the last character its
// RingBell. On a hard disk the line that says where to start TITHORA.EXE comes straight after the
// bell, so those tests look for this text in the middle of the output.
const std::string kComplete = "\nInstallation complete.....\n\a";

// The answers for a hard-disk installation into C:\GIFTS.
std::string HardDiskAnswers(std::string_view directoryLine = "gifts\\") {
  // "3" and "c" are single keys read without Enter; the directory name is a line and needs its
  // newline. The default "gifts\" passes through DirectoryName, which drops the backslash and
  // makes capitals, and gives C:\GIFTS.
  return std::string(kPasswordAnswers) + "3c" + std::string(directoryLine) + "\n";
}

// Each password is tried against both hashes, so that two hashes stored in each other's place, or
// one password stored twice, would fail. The stored bytes themselves cannot be compared with fixed
// ones, because each hash is salted.
void ExpectPasswords(const shell::ConfigRecord& config, std::string_view user, std::string_view supervisor) {
  EXPECT_TRUE(host::PasswordMatches(config.UserPassword, user));
  EXPECT_TRUE(host::PasswordMatches(config.SupervisorPassword, supervisor));
  EXPECT_FALSE(host::PasswordMatches(config.UserPassword, supervisor));
  EXPECT_FALSE(host::PasswordMatches(config.SupervisorPassword, user));
}

// TITHORA.CFG and the three account files of a fresh installation.
void ExpectFreshInstallation(const std::string& programDirectory, const std::string& dataDirectory,
                             std::string_view dataPath) {
  shell::ConfigRecord config = ReadConfig(programDirectory + "/TITHORA.CFG");
  EXPECT_EQ(config.ChurchName, "*** CHURCH DATA NOT SET ***");
  for (const std::string& empty :
       {config.ChurchStreet, config.ChurchCity, config.ChurchState, config.ChurchZip, config.ChurchPhone})
    EXPECT_EQ(empty, "");
  EXPECT_EQ(config.DataPath, dataPath);
  ExpectPasswords(config, "pews", "organ");
  // The five church fields are looked at a second time as raw bytes, offsets 51 to 135, which
  // makes 136 - 51 = 85. Anything left over in the room of an empty field would show here,
  // whatever ReadConfig makes of it.
  std::vector<uint8_t> bytes = ReadBytes(programDirectory + "/TITHORA.CFG");
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 51, bytes.begin() + 136), std::vector<uint8_t>(85, 0))
      << "the empty church fields are zero bytes";

  // Each of the three files has a size of its own, so a file made under the name of another would
  // not compare equal.
  EXPECT_EQ(ReadBytes(dataDirectory + "/TITHORA.DAT"), EmptyAccountFile(775));
  EXPECT_EQ(ReadBytes(dataDirectory + "/TITHORA.NAM"), EmptyAccountFile(1733));
  EXPECT_EQ(ReadBytes(dataDirectory + "/TITHORA.NBR"), EmptyAccountFile(941));
}

TEST_F(InstallerTest, AHardDiskInstallationWritesTheWholeDialogueAndTheTree) {
  InstallerRun run = Run(HardDiskAnswers());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors, "");
  // The 22 spaces are kBannerColumn - 1. The passwords are shown as one asterisk a character, four
  // for "pews" and five for "organ". Nothing stands before the spaces, so setting colours and
  // clearing the screen must send no bytes when the output is not a terminal.
  std::string expected =
      std::string(22, ' ') + " TITHORA INSTALLATION \n" +
      Lines({"",
             "Choose the two passwords of this installation (1 to 10 characters each).",
             "User password: ****",
             "Repeat the user password: ****",
             "Supervisor password: *****",
             "Repeat the supervisor password: *****",
             "",
             "The Tithora can be installed on a hard drive or a floppy drive",
             "system.  If you use the floppy drive system, the program speed will suffer",
             "and the number of accounts will be limited by the floppy disk size.",
             "Installation on a hard drive is highly recommended.  Which drive type will",
             "you be using?",
             "",
             "      1 - a single floppy drive system (drive A: only).",
             "      2 - a dual floppy drive system (drives A: and B:).",
             "      3 - a hard drive system.",
             "",
             "      Enter (1, 2, or 3): 3",
             "",
             "What is the letter designator of your hard drive? C",
             "",
             "A disk directory will be created to contain the Tithora files.",
             "Enter the desired directory name: gifts\\",
             "",
             "HARD DRIVE INSTALLATION ON C:\\GIFTS.....",
             "",
             "Making directory C:\\GIFTS.....",
             "",
             "Making directory C:\\GIFTS\\DATA.....",
             "",
             "Copying program file (TITHORA.EXE).....",
             "",
             "Making configuration file (TITHORA.CFG).....",
             "",
             "Making data base file (TITHORA.DAT).....",
             "",
             "Making name index file (TITHORA.NAM).....",
             "",
             "Making number index file (TITHORA.NBR).....",
             "",
             "Installation complete.....",
             "\aStart TITHORA.EXE in " + home_ + "/GIFTS"});
  EXPECT_EQ(run.Output, expected);

  // The whole list of names is compared, not just the expected files, so a temporary folder that
  // CommitStaging left behind would fail the test as well.
  std::vector<std::string> entries;
  for (const auto& [name, bytes] : Tree(home_)) entries.push_back(name);
  EXPECT_EQ(entries, (std::vector<std::string>{"GIFTS", "GIFTS/DATA", "GIFTS/DATA/TITHORA.DAT", "GIFTS/DATA/TITHORA.NAM",
                                               "GIFTS/DATA/TITHORA.NBR", "GIFTS/DATA/TITHORA.YR", "GIFTS/TITHORA.CFG",
                                               "GIFTS/TITHORA.EXE"}));
  EXPECT_EQ(ReadText(home_ + "/GIFTS/DATA/TITHORA.YR"), "2026") << "the records' year of the installation's day";
  EXPECT_EQ(ReadBytes(home_ + "/GIFTS/TITHORA.EXE"), programFile_);
  EXPECT_EQ(::access((home_ + "/GIFTS/TITHORA.EXE").c_str(), X_OK), 0) << "the program file can be run";
  ExpectFreshInstallation(home_ + "/GIFTS", home_ + "/GIFTS/DATA", "C:\\GIFTS\\DATA\\");
  // A fatal error of the file layer leaves its report in the working directory, so this is where
  // one would be found after a run that had met an error and still went on.
  EXPECT_FALSE(fs::exists(work_ + "/TACCESS.ERR"));
}

TEST_F(InstallerTest, ASecondRunStopsAtThePreviousInstallationAndChangesNothing) {
  // The first run is given "gifts\" and the second "GIFTS"; both become C:\GIFTS, so the second
  // meets the files of the first. Finding a previous installation ends with exit code 0, and
  // therefore the code alone does not tell that something was installed.
  ASSERT_EQ(Run(HardDiskAnswers()).ExitCode, 0);
  auto homeBefore = Tree(home_);
  auto workBefore = Tree(work_);

  InstallerRun again = Run(HardDiskAnswers("GIFTS"));
  EXPECT_EQ(again.ExitCode, 0);
  // The output stops right after the notice, without a "Making directory" line: CheckBeforeMaking
  // runs before StartStaging in InstallOnHardDisk.
  EXPECT_EQ(OutputFrom(again.Output, "HARD DRIVE"),
            Lines({"HARD DRIVE INSTALLATION ON C:\\GIFTS.....", "",
                   "The TITHORA.DAT data file already exists on C:\\GIFTS",
                   "Tithora has been previously installed....."}) +
                "\a");
  // A rewritten TITHORA.CFG would differ: each hash has a salt of its own.
  EXPECT_EQ(Tree(home_), homeBefore);
  EXPECT_EQ(Tree(work_), workBefore);
}

TEST_F(InstallerTest, AnExistingDirectoryWithoutADataFileIsInstalledInto) {
  // Spelled in lower case: the name typed finds it all the same.
  fs::create_directories(home_ + "/gifts/data");
  // These two old files do not make a previous installation, because there is no TITHORA.DAT. Both
  // must be replaced whole. The old TITHORA.CFG is made longer than a new one, which fits in 600
  // bytes, so a file merely written over would keep some of its old end.
  WriteBytes(home_ + "/gifts/TITHORA.EXE", {'o', 'l', 'd'});
  WriteBytes(home_ + "/gifts/TITHORA.CFG", std::vector<uint8_t>(1000, 'x'));

  InstallerRun run = Run(HardDiskAnswers());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("Making directory C:\\GIFTS\\DATA.....\n\nCopying program file"), std::string::npos);
  // The last line shows the host directory as it is really spelled, "gifts", while the stored
  // DataPath keeps the capitals of the DOS name. The two are not interchangeable in these checks.
  EXPECT_TRUE(run.Output.ends_with(kComplete + "Start TITHORA.EXE in " + home_ + "/gifts\n")) << run.Output;
  EXPECT_EQ(ReadBytes(home_ + "/gifts/TITHORA.EXE"), programFile_);
  EXPECT_EQ(::access((home_ + "/gifts/TITHORA.EXE").c_str(), X_OK), 0) << "the program file can be run";
  ExpectFreshInstallation(home_ + "/gifts", home_ + "/gifts/data", "C:\\GIFTS\\DATA\\");
  // On a file system that tells capitals from small letters, a name not matched to the existing
  // directory would have made a second one beside it.
  EXPECT_FALSE(fs::exists(home_ + "/GIFTS"));
}

TEST_F(InstallerTest, InstallingFromTheNewDirectoryItselfKeepsTheProgramFile) {
  std::string programDirectory = home_ + "/GIFTS";
  fs::create_directories(programDirectory);
  WriteBytes(programDirectory + "/TITHORA.EXE", programFile_);

  // With the new directory as the working directory, the TITHORA.EXE found as the source is the
  // very file at the target. PlaceProgramFile then puts nothing in the temporary folder, and the
  // move into place must not remove the file either.
  InstallerRun run = RunIn(programDirectory, HardDiskAnswers());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Output.find(kComplete) != std::string::npos) << run.Output;
  EXPECT_EQ(ReadBytes(programDirectory + "/TITHORA.EXE"), programFile_);
}

TEST_F(InstallerTest, TheDirectoryNameIsItsFirstTwelveCharactersInCapitals) {
  struct Case {
    std::string Typed;
    std::string Name;
  };
  // The cut comes before the backslash is dropped. "abcdefghijk\xyz" is first cut to its twelve
  // characters "abcdefghijk\" and then loses the backslash, which leaves eleven letters.
  // "Church-1990\" is exactly twelve long with its backslash. The last case ends its line with a
  // carriage return and a newline, and neither may get into the name. The four names differ, so no
  // run finds the installation of the one before it.
  for (const Case& c : {Case{"abcdefghijklmnop", "ABCDEFGHIJKL"}, Case{"abcdefghijk\\xyz", "ABCDEFGHIJK"},
                        Case{"Church-1990\\", "CHURCH-1990"}, Case{"dons\r", "DONS"}}) {
    SCOPED_TRACE(c.Typed);
    InstallerRun run = Run(HardDiskAnswers(c.Typed));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_NE(run.Output.find("\nHARD DRIVE INSTALLATION ON C:\\" + c.Name + ".....\n"), std::string::npos)
        << run.Output;
    shell::ConfigRecord config = ReadConfig(home_ + "/" + c.Name + "/TITHORA.CFG");
    EXPECT_EQ(config.DataPath, "C:\\" + c.Name + "\\DATA\\");
    EXPECT_TRUE(fs::exists(home_ + "/" + c.Name + "/DATA/TITHORA.NBR"));
  }
}

// Control characters (an Escape, a Tab, Ctrl-A) and bytes beyond ASCII ring
// the bell and stay out of the name, the console and the files.
TEST_F(InstallerTest, TheDirectoryNameRefusesControlCharactersWithTheBell) {
  // The literal is split after the Escape because a hexadecimal escape takes in every hex digit
  // that follows, here both letters f. Traced: "gi", a bell for Esc, "ff", DEL rubs out one f,
  // "t", bells for Ctrl-A and Tab, "s", a bell for the last byte. The name left is "gifts".
  InstallerRun run = Run(HardDiskAnswers("gi\x1B" "ff\x7Ft\x01\ts\xE9"));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("Enter the desired directory name: gi\aff\b \bt\a\as\a\n"), std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("\nHARD DRIVE INSTALLATION ON C:\\GIFTS.....\n"), std::string::npos) << run.Output;
  EXPECT_TRUE(fs::exists(home_ + "/GIFTS/DATA/TITHORA.DAT"));
}

TEST_F(InstallerTest, KeysThatAnswerNoQuestionRingTheBell) {
  // 4, Esc and a letter at the kind; a digit, a sign, Enter and a byte
  // outside ASCII at the drive letter.
  InstallerRun run = Run(std::string(kPasswordAnswers) + "4\x1Bx3" + "1?\n\xE9" + "c" + "gifts\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("      Enter (1, 2, or 3): \a\a\a3\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("your hard drive? \a\a\a\aC\n"), std::string::npos) << run.Output;
  EXPECT_TRUE(fs::exists(home_ + "/GIFTS/DATA/TITHORA.DAT"));
}

// Without a TITHORA.EXE in the working directory (or on drive A:), the one
// beside the installer is copied; without either, every kind of
// installation fails before it makes anything.
TEST_F(InstallerTest, TheProgramFileIsFoundBesideTheInstallerOrNothingIsMade) {
  fs::remove(work_ + "/TITHORA.EXE");
  fs::create_directories(home_ + "/A");
  fs::create_directories(home_ + "/B");
  // A copy of the installer in a folder without a TITHORA.EXE beside it takes away the last place
  // where a program file is looked for. Drive A: exists but is empty, so the single floppy kind
  // goes the same way.
  std::string alone = root_.Path + "/alone";
  fs::create_directories(alone);
  fs::copy_file(TITHORA_INSTALL_EXE, alone + "/tithora-install");
  fs::permissions(alone + "/tithora-install", fs::perms::owner_all);
  struct Case {
    const char* Name;
    std::string Answers;
    std::string Source;  // the program file it asks for first
    std::string Copy;    // where the copy goes
  };
  const std::string workProgram = "TITHORA.EXE (" + work_ + "/TITHORA.EXE)";
  for (const Case& c :
       {Case{"hard disk", HardDiskAnswers(), workProgram, home_ + "/GIFTS/TITHORA.EXE"},
        Case{"two floppies", std::string(kPasswordAnswers) + "2y k", workProgram, home_ + "/B/TITHORA.EXE"},
        Case{"one floppy", std::string(kPasswordAnswers) + "1y", "A:TITHORA.EXE (" + home_ + "/A/TITHORA.EXE)",
             home_ + "/B/TITHORA.EXE"}}) {
    SCOPED_TRACE(c.Name);
    installer_ = alone + "/tithora-install";
    // Each case runs twice with the same answers: first with the lone installer, which must fail
    // and change nothing, then with the one in the build tree, which finds the program beside
    // itself.
    auto before = Tree(home_);
    InstallerRun run = Run(c.Answers);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Output.ends_with(Failed("cannot read " + c.Source + ": No such file or directory, nor " + alone +
                                            "/TITHORA.EXE beside the installer: No such file or directory")))
        << run.Output;
    EXPECT_EQ(run.Output.find("Making directory"), std::string::npos) << run.Output;
    EXPECT_EQ(Tree(home_), before) << "nothing made";

    installer_ = TITHORA_INSTALL_EXE;
    run = Run(c.Answers);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(ReadBytes(c.Copy), ReadBytes(TITHORA_EXE)) << "the build's own program beside the installer";
    // The two floppy kinds both install on drive B:, so what one case made there is cleared away
    // before the next takes its picture of the tree. The empty folder is made again because a
    // drive without its folder counts as a drive without a disk.
    fs::remove_all(home_ + "/GIFTS");
    fs::remove_all(home_ + "/B");
    fs::create_directories(home_ + "/B");
  }
}

// A disk that fills at each file of the installation in turn (files may
// grow only so far), into a new directory and into one that was there:
// the installation fails naming the file and leaves nothing behind.
TEST_F(InstallerTest, ADiskThatFillsAtAnyFileLeavesNothingBehind) {
  // The program file must fail at the limit of 200 bytes and fit at 400, where TITHORA.CFG is to
  // be the first that does not; 300 lies between them.
  programFile_.resize(300);  // smaller than every file after it
  WriteBytes(work_ + "/TITHORA.EXE", programFile_);
  struct Case {
    // The most bytes that one file may hold. The limits rise so that each lets through the files
    // made before the one it stops: at 400 the program's 300 bytes fit and TITHORA.CFG does not,
    // at 600 TITHORA.CFG fits and TITHORA.DAT does not, at 1000 TITHORA.DAT fits and the first
    // index does not. A change in a file's size may need another limit here.
    long Limit;
    int ExitCode;
    std::string Words;  // in the output, or in the errors for a run-time error
  };
  const std::string gifts = "C:\\GIFTS\\";
  const std::string path = home_ + "/GIFTS/";
  const Case cases[] = {
      {200, 1, "cannot write " + gifts + "TITHORA.EXE (" + path + "TITHORA.EXE): File too large"},
      {400, 101, "Runtime error 101: writing " + gifts + "TITHORA.CFG"},
      {600, 1, "File: " + gifts + "DATA\\TITHORA.DAT (" + path + "DATA/TITHORA.DAT)"},
      {1000, 1, "File: " + gifts + "DATA\\TITHORA.NAM (" + path + "DATA/TITHORA.NAM)"},
  };
  for (bool directoryThere : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.Limit) + (directoryThere ? ", into a directory there before" : ""));
      fs::remove_all(home_ + "/GIFTS");
      if (directoryThere) fs::create_directories(home_ + "/GIFTS");
      // Taken after the directory is made or left out, so the comparison at the end asks for two
      // things: a directory the installer made is gone again, and one that was there before is
      // still there.
      auto before = Tree(home_);
      fileSizeLimit_ = c.Limit;
      InstallerRun run = Run(HardDiskAnswers());
      // The limit is a field of the fixture and would hold for later runs as well, so it is put
      // back to 0, no limit, as soon as the run is over.
      fileSizeLimit_ = 0;
      EXPECT_EQ(run.ExitCode, c.ExitCode);
      EXPECT_NE((run.Output + run.Errors).find(c.Words), std::string::npos) << run.Output << run.Errors;
      EXPECT_EQ(run.Output.find("Installation complete"), std::string::npos);
      EXPECT_EQ(Tree(home_), before) << "nothing left of the installation";
    }
  }
}

// An installation that an earlier installer left unfinished (an index cut
// short, no TITHORA.YR) and that holds no accounts is said to be so and
// made anew, not taken for a previous installation.
TEST_F(InstallerTest, AnUnfinishedInstallationFromBeforeIsNamedAndMadeAnew) {
  fs::create_directories(home_ + "/GIFTS/DATA");
  WriteBytes(home_ + "/GIFTS/TITHORA.EXE", {'o', 'l', 'd'});
  WriteBytes(home_ + "/GIFTS/TITHORA.CFG", std::vector<uint8_t>(512, 0));
  // An empty account file means that there are no accounts to lose, which is what allows the
  // installation to be made anew. With accounts in it the files would have to be kept.
  WriteBytes(home_ + "/GIFTS/DATA/TITHORA.DAT", EmptyAccountFile(775));
  // The name index is there but has no bytes, and the number index is missing altogether. The
  // message names the first of the two.
  WriteBytes(home_ + "/GIFTS/DATA/TITHORA.NAM", {});
  InstallerRun run = Run(HardDiskAnswers());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("\nThe installation on C:\\GIFTS was left unfinished (C:\\GIFTS\\DATA\\TITHORA.NAM is "
                            "missing or cut short)\nand holds no accounts: it is made anew.....\n\nMaking directory"),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("previously installed"), std::string::npos);
  EXPECT_NE(run.Output.find(kComplete), std::string::npos) << run.Output;
  ExpectFreshInstallation(home_ + "/GIFTS", home_ + "/GIFTS/DATA", "C:\\GIFTS\\DATA\\");
  EXPECT_EQ(ReadBytes(home_ + "/GIFTS/TITHORA.EXE"), programFile_);
}

// A link, a directory or a named pipe where a file of the installation
// goes is refused before anything is written, in words naming it, and
// what a link points to is left untouched.
TEST_F(InstallerTest, AStrangeObjectInThePlaceOfAFileIsRefusedByName) {
  // The targets of the links lie outside the home directory, so their tree can be compared by
  // itself and a write through a link is told apart from a change in the installation's place.
  std::string outside = root_.Path + "/outside";
  struct Case {
    std::string Place;  // below C:\GIFTS, in DOS form
    std::string Object;
    std::string Words;
  };
  const std::string link = "a symbolic link, which the installer does not follow";
  const Case cases[] = {
      {"TITHORA.CFG", "link to a file", link},
      {"TITHORA.CFG", "directory", "a directory, not a file"},
      {"TITHORA.EXE", "directory", "a directory, not a file"},
      {"DATA", "link to a directory", link},
      {"DATA", "file", "not a directory"},
      {"DATA\\TITHORA.DAT", "link to a file", link},
      {"DATA\\TITHORA.NBR", "named pipe", "not a regular file (a named pipe, a device or a socket)"},
      {"DATA\\TITHORA.YR", "link to a file", link},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Place + ", " + c.Object);
    fs::remove_all(home_ + "/GIFTS");
    fs::remove_all(outside);
    fs::create_directories(outside + "/folder");
    WriteBytes(outside + "/file", {'m', 'i', 'n', 'e'});
    // The mode is set by hand so that it does not depend on the umask of the test. The installer
    // gives its own files to the owner alone, so a mode changed through the link would no longer
    // be 0644 at the end.
    fs::permissions(outside + "/file", fs::perms(0644));
    std::string hostPlace = c.Place;
    std::replace(hostPlace.begin(), hostPlace.end(), '\\', '/');
    std::string path = home_ + "/GIFTS/" + hostPlace;
    // For a place below DATA this makes GIFTS/DATA as a real directory, so the object under test
    // is the one strange thing in the tree.
    fs::create_directories(fs::path(path).parent_path());
    if (c.Object == "link to a file") fs::create_symlink(outside + "/file", path);
    if (c.Object == "link to a directory") fs::create_symlink(outside + "/folder", path);
    if (c.Object == "directory") fs::create_directories(path);
    if (c.Object == "file") WriteBytes(path, {'x'});
    if (c.Object == "named pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    auto homeBefore = Tree(home_);
    auto outsideBefore = Tree(outside);

    InstallerRun run = Run(HardDiskAnswers());
    EXPECT_EQ(run.ExitCode, 1);
    // The heading has "C:\GIFTS" followed by dots, so the first "C:\GIFTS\" in the output is the
    // start of the refusal. A "Making directory C:\GIFTS\DATA" line would come earlier and fail
    // the comparison, which proves that the places are checked before anything is made.
    EXPECT_EQ(OutputFrom(run.Output, "C:\\GIFTS\\"),
              Failed("C:\\GIFTS\\" + c.Place + " (" + path + ") is " + c.Words +
                     ": remove it or choose another directory"));
    EXPECT_EQ(Tree(home_), homeBefore);
    EXPECT_EQ(Tree(outside), outsideBefore);
    EXPECT_EQ(fs::status(outside + "/file").permissions(), fs::perms(0644));
  }
}

// A home directory whose name holds an Escape and a bell: every line that
// shows a path shows them as ^[ and ^G, and nothing else of them reaches
// the console.
TEST_F(InstallerTest, PathsHoldingControlCharactersAreShownEscaped) {
  std::string plainHome = home_;
  // Escape followed by "[2J" is the terminal's command to clear the screen. In the shown form
  // "^[[2J" the first bracket belongs to the escaped character and the second is the name's own.
  home_ = root_.Path + "/ho\x1b[2J\ame";
  const std::string shownHome = root_.Path + "/ho^[[2J^Gme";
  fs::create_directories(home_);
  // A directory in the place of TITHORA.CFG forces a refusal, whose message holds the host path.
  // The second run, with this removed, covers the path in the line shown after a complete
  // installation.
  fs::create_directories(home_ + "/GIFTS/TITHORA.CFG");
  InstallerRun refused = Run(HardDiskAnswers());
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_TRUE(refused.Output.ends_with(Failed("C:\\GIFTS\\TITHORA.CFG (" + shownHome +
                                              "/GIFTS/TITHORA.CFG) is a directory, not a file: remove it or choose "
                                              "another directory")))
      << refused.Output;
  // The Escape alone is searched for, since the installer rings the bell itself and a bell in the
  // output proves nothing.
  EXPECT_EQ(refused.Output.find('\x1b'), std::string::npos);

  fs::remove_all(home_ + "/GIFTS");
  InstallerRun run = Run(HardDiskAnswers());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Output.ends_with("Start TITHORA.EXE in " + shownHome + "/GIFTS\n")) << run.Output;
  EXPECT_EQ(run.Output.find('\x1b'), std::string::npos);
  home_ = plainHome;
}

TEST_F(InstallerTest, TwoFloppyDrivesPutTheProgramAndTheDataOnDriveB) {
  fs::create_directories(home_ + "/B");
  // y, then a key for each disk.
  InstallerRun run = Run(std::string(kPasswordAnswers) + "2y k");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(OutputFrom(run.Output, "      Enter"),
            Lines({"      Enter (1, 2, or 3): 2", "", "DUAL FLOPPY DRIVE INSTALLATION.....", "",
                   "This installation assumes that drive A: will be used for the program disk",
                   "and drive B: will be used for the data disk.", "",
                   "You MUST have two FORMATTED floppy disks ready in order to complete this",
                   "dual floppy disk installation.  If they are not ready then you will be",
                   "returned to DOS so you can prepare the two disks using the FORMAT command.",
                   "Label one disk \"TITHORA PROGRAM - DRIVE A\" and the other \"TITHORA", "DATA - DRIVE B\".", "",
                   "Do you have two blank formatted floppy disks ready (Y/N)? Y", "",
                   "Place the formatted \"PROGRAM\" disk in drive B and strike", "any key when ready", "",
                   "Copying program file (TITHORA.EXE).....", "", "Making configuration file (TITHORA.CFG).....", "",
                   "Place the formatted \"DATA\" disk in drive B and strike", "any key when ready", "",
                   "Making data base file (TITHORA.DAT).....", "", "Making name index file (TITHORA.NAM).....", "",
                   "Making number index file (TITHORA.NBR)....."}) +
                kComplete);
  EXPECT_EQ(ReadBytes(home_ + "/B/TITHORA.EXE"), programFile_);
  // Program files and account files end up in the same folder because both disks are served from
  // the one directory of drive B:. The second StartStaging and CommitStaging must leave the files
  // of the first as they are.
  ExpectFreshInstallation(home_ + "/B", home_ + "/B", "B:\\");
}

TEST_F(InstallerTest, TwoFloppyDrivesFailWithoutADiskInDriveB) {
  // The checks before making pass over a missing folder, and StartStaging is the first step that
  // needs it. The installer must not make the folder itself, for that would be an installation on
  // a disk that is not there.
  InstallerRun run = Run(std::string(kPasswordAnswers) + "2Y k");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(OutputFrom(run.Output, "any key"),
            "any key when ready\n\n" +
                Failed("cannot make a temporary folder in B: (no such place on this machine): No such file or directory"));
  EXPECT_FALSE(fs::exists(home_ + "/B"));
}

TEST_F(InstallerTest, OneFloppyDriveCopiesFromDriveAToDriveB) {
  fs::create_directories(home_ + "/A");
  fs::create_directories(home_ + "/B");
  WriteBytes(home_ + "/A/TITHORA.EXE", programFile_);
  // Without this file a copy wrongly taken from the working directory cannot pass for the one from
  // drive A:.
  fs::remove(work_ + "/TITHORA.EXE");
  InstallerRun run = Run(std::string(kPasswordAnswers) + "1y");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(OutputFrom(run.Output, "      Enter"),
            Lines({"      Enter (1, 2, or 3): 1", "", "SINGLE FLOPPY DRIVE INSTALLATION.....", "",
                   "This installation assumes that drive A: will be used for all operations.", "",
                   "You MUST have a FORMATTED floppy disk ready in order to complete this",
                   "installation.  If one is not ready, you will be returned to DOS where",
                   "you can prepare a disk using the FORMAT command.", "",
                   "Do you have a formatted disk prepared (Y/N)? Y", "",
                   "You will be required to change disks in and out of the drive numerous times.",
                   "Disk A is the source disk now installed, Disk B is a blank, formatted disk",
                   "which will receive the program and data files.", "", "Copying program file (TITHORA.EXE).....", "",
                   "Making configuration file (TITHORA.CFG).....", "", "Making data base file (TITHORA.DAT).....", "",
                   "Making name index file (TITHORA.NAM).....", "", "Making number index file (TITHORA.NBR)....."}) +
                kComplete);
  EXPECT_EQ(ReadBytes(home_ + "/B/TITHORA.EXE"), programFile_);
  ExpectFreshInstallation(home_ + "/B", home_ + "/B", "");
}

TEST_F(InstallerTest, AnsweringNoAtTheDiskQuestionWritesNothing) {
  fs::create_directories(home_ + "/B");
  struct Case {
    std::string Answers;
    std::string Question;  // with the answer shown
  };
  // Each kind asks its question before CheckBeforeMaking, so a No ends the run before the disk is
  // even looked at. In the first case the "x" rings the bell and the question stays open for the
  // "n".
  for (const Case& c : {Case{"1xn", "Do you have a formatted disk prepared (Y/N)? \aN"},
                        Case{"2N", "Do you have two blank formatted floppy disks ready (Y/N)? N"}}) {
    SCOPED_TRACE(c.Answers);
    InstallerRun run = Run(std::string(kPasswordAnswers) + c.Answers);
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Output.ends_with(c.Question + "\n" + kAborted)) << run.Output;
    EXPECT_EQ(Tree(home_).size(), 1u) << "only the empty drive B";
    EXPECT_EQ(Tree(work_).size(), 1u) << "only TITHORA.EXE";
  }
}

TEST_F(InstallerTest, TheEndOfTheInputAtAnyQuestionAbortsTheInstallation) {
  fs::create_directories(home_ + "/B");
  const std::string passwords(kPasswordAnswers);
  struct Case {
    std::string Input;
    std::string LastText;  // what the output shows just before the abort
  };
  // Each input breaks off one question further on, or in the middle of an entry. What was typed of
  // an unfinished entry is shown but never taken as an answer: "3cgif" must not install into
  // C:\GIF.
  for (const Case& c : {
           Case{"", "User password: \n"},
           Case{"pe", "User password: **\n"},
           Case{"pews\n", "Repeat the user password: \n"},
           Case{"pews\npews\norg", "Supervisor password: ***\n"},
           Case{passwords, "      Enter (1, 2, or 3): \n"},
           Case{passwords + "3", "your hard drive? \n"},
           Case{passwords + "3c", "Enter the desired directory name: \n"},
           Case{passwords + "3cgif", "Enter the desired directory name: gif\n"},  // echoed as typed
           Case{passwords + "2", "ready (Y/N)? \n"},
           Case{passwords + "1", "prepared (Y/N)? \n"},
           Case{passwords + "2y", "any key when ready\n"},
       }) {
    SCOPED_TRACE(c.Input);
    InstallerRun run = Run(c.Input);
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_EQ(run.Errors, "");
    EXPECT_TRUE(run.Output.ends_with(c.LastText + kAborted)) << run.Output;
    EXPECT_EQ(Tree(home_).size(), 1u) << "nothing written";
  }
  // The wait for the data disk: the program disk is written by then.
  InstallerRun run = Run(passwords + "2yk");
  EXPECT_EQ(run.ExitCode, 3);
  EXPECT_TRUE(run.Output.ends_with("Place the formatted \"DATA\" disk in drive B and strike\nany key when ready\n" +
                                   kAborted))
      << run.Output;
  EXPECT_TRUE(fs::exists(home_ + "/B/TITHORA.CFG"));
  EXPECT_FALSE(fs::exists(home_ + "/B/TITHORA.DAT"));
}

TEST_F(InstallerTest, AnEmptyOrDifferingPasswordEntryAsksForThatPasswordAgain) {
  // Traced: an empty user password is refused at once, without a repeat; "pews" and "pewz" differ;
  // "pews" twice is taken. Then "organ" with an empty repeat is refused and "organ" twice is
  // taken. The accepted user password is not asked for again when the supervisor's entry fails.
  InstallerRun run = Run("\npews\npewz\npews\npews\norgan\n\norgan\norgan\n3cgifts\n");
  EXPECT_EQ(run.ExitCode, 0);
  const std::string again = "The two entries differ or are empty - please try again.";
  std::string dialogue = OutputFrom(run.Output, "Choose");
  // Cuts the dialogue where the question about the kind of installation begins, so that only the
  // password part is compared.
  dialogue.resize(dialogue.find("The Tithora"));
  EXPECT_EQ(dialogue,
            Lines({"Choose the two passwords of this installation (1 to 10 characters each).", "User password: ", again,
                   "User password: ****", "Repeat the user password: ****", again, "User password: ****",
                   "Repeat the user password: ****", "Supervisor password: *****", "Repeat the supervisor password: ",
                   again, "Supervisor password: *****", "Repeat the supervisor password: *****", ""}));
  ExpectPasswords(ReadConfig(home_ + "/GIFTS/TITHORA.CFG"), "pews", "organ");
}

TEST_F(InstallerTest, APasswordTakesTenPrintableCharactersAndBackspaceRemovesTheLast) {
  // Backspace as a terminal sends it (DEL) and as Ctrl-H; more than ten
  // characters, Esc, Tab and a Backspace with nothing to remove ring the bell.
  std::string user = "\x7Fpewx\x7Fs";
  // Ctrl-H removes the first "~", which leaves "a b" with three characters. Seven more, "~fghijk",
  // fill the ten. Then "l", "m", Esc and Tab ring the four bells and are dropped, so the password
  // is "a b~fghijk", its space included.
  std::string supervisor = "a b~\x08~fghijklm\x1B\t";
  InstallerRun run = Run(user + "\n" + user + "\n" + supervisor + "\n" + supervisor + "\n3cgifts\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("User password: \a****\b \b*\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Supervisor password: ****\b \b*******\a\a\a\a\n"), std::string::npos) << run.Output;
  ExpectPasswords(ReadConfig(home_ + "/GIFTS/TITHORA.CFG"), "pews", "a b~fghijk");
}

TEST_F(InstallerTest, AFatalErrorOfTheFileLayerIsShownOnTheConsoleAndReportedInTaccessErr) {
  // Installed from the new directory itself, so that no program file is
  // copied, onto a disk where files may grow to 1,600 bytes: TITHORA.CFG,
  // TITHORA.DAT and the installer's output fit, the first page of
  // TITHORA.NAM does not.
  std::string programDirectory = home_ + "/GIFTS";
  fs::create_directories(programDirectory);
  WriteBytes(programDirectory + "/TITHORA.EXE", programFile_);
  fileSizeLimit_ = 1600;
  InstallerRun run = RunIn(programDirectory, HardDiskAnswers());
  fileSizeLimit_ = 0;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Errors, "");
  std::string report = ReadText(programDirectory + "/TACCESS.ERR");
  EXPECT_TRUE(report.starts_with("Turbo Access Fatal Error generated at  ")) << report;
  // The report names the file where it was made, in the temporary folder.
  EXPECT_NE(report.find("\n\nError 101: Disk write error\n\nFile: C:\\GIFTS\\.installing-"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\\DATA\\TITHORA.NAM\nRecord: 0\n\nError occured in procedure/function MakeIndex\n"),
            std::string::npos)
      << report;
  std::vector<std::string> left;
  for (const auto& [name, bytes] : Tree(programDirectory)) left.push_back(name);
  // The report outlives the failure because it lies in the working directory and not in the
  // temporary folder, which the exit procedure set in RunInstallation discards.
  EXPECT_EQ(left, (std::vector<std::string>{"TACCESS.ERR", "TITHORA.EXE"})) << "nothing of the installation";

  // On the console the file has the name it would have had in the end, not the one in the
  // temporary folder as in the report. The bell comes before the message here, and none follows
  // the last line.
  EXPECT_EQ(OutputFrom(run.Output, "Making name"),
            "Making name index file (TITHORA.NAM).....\n\a" +
                Lines({"", "Turbo Access Error", "101: Disk write error", "See TACCESS.ERR for more information",
                       "File: C:\\GIFTS\\DATA\\TITHORA.NAM (" + home_ + "/GIFTS/DATA/TITHORA.NAM)",
                       "Installation failed....."}));
}

TEST_F(InstallerTest, FailingToWriteTheConfigurationOrTheConsoleIsARunTimeError) {
  // Installed from the new directory itself, so that no program file is
  // copied, onto a disk where files may grow to 100 bytes only: the output
  // goes to a device, which has no such limit.
  std::string programDirectory = home_ + "/GIFTS";
  fs::create_directories(programDirectory);
  WriteBytes(programDirectory + "/TITHORA.EXE", programFile_);
  std::vector<uint8_t> old(1000, 'x');
  WriteBytes(programDirectory + "/TITHORA.CFG", old);
  fileSizeLimit_ = 100;
  InstallerRun run = RunIn(programDirectory, HardDiskAnswers(), "/dev/null");
  fileSizeLimit_ = 0;
  EXPECT_EQ(run.ExitCode, 101);
  EXPECT_EQ(run.Errors, "Runtime error 101: writing C:\\GIFTS\\TITHORA.CFG\n");
  // The new file is made in the temporary folder and moved into place at the end, so a failed
  // write never touches the old one.
  EXPECT_EQ(ReadBytes(programDirectory + "/TITHORA.CFG"), old) << "the old file stays whole";
  EXPECT_FALSE(fs::exists(programDirectory + "/TITHORA.CFG.tmp"));
  EXPECT_FALSE(fs::exists(programDirectory + "/DATA/TITHORA.DAT"));

  // Every write to this device fails as on a full disk. With the console unusable, the message has
  // to go to the error output.
  InstallerRun console = Run(HardDiskAnswers(), "/dev/full");
  EXPECT_EQ(console.ExitCode, 101);
  EXPECT_EQ(console.Errors, "Runtime error 101: writing to the console\n");
}

// Whatever the umask it starts with.
TEST_F(InstallerTest, TheInstallationIsPrivateToItsOwner) {
  // 022 and 000 would leave rights to the group and others if the modes were left to the defaults,
  // and 0777 would take every right from the owner too. The right modes under all three mean that
  // the installer does not depend on the umask.
  for (int bits : {022, 000, 0777}) {
    SCOPED_TRACE(bits);
    // Without this the second round would find a previous installation, end with exit code 0 and
    // check the files of the first round again.
    fs::remove_all(home_ + "/GIFTS");
    umask_ = bits;
    ASSERT_EQ(Run(HardDiskAnswers()).ExitCode, 0);
    const fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(home_ + "/GIFTS").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(home_ + "/GIFTS/DATA").permissions(), fs::perms::owner_all);
    // TITHORA.EXE is not in the list because it must also be executable.
    for (const char* file : {"/GIFTS/TITHORA.CFG", "/GIFTS/DATA/TITHORA.DAT", "/GIFTS/DATA/TITHORA.NAM",
                             "/GIFTS/DATA/TITHORA.NBR", "/GIFTS/DATA/TITHORA.YR"})
      EXPECT_EQ(fs::status(home_ + file).permissions(), kOwnerReadWrite) << file;
  }
}

TEST_F(InstallerTest, TheSupervisorPasswordMayNotBeTheUserPassword) {
  // The second pair of "pews" is refused as the supervisor password although its two entries
  // agree. The user password stands, and the supervisor's alone is asked for again.
  InstallerRun run = Run("pews\npews\npews\npews\norgan\norgan\n3cgifts\n");
  EXPECT_EQ(run.ExitCode, 0);
  std::string dialogue = OutputFrom(run.Output, "Supervisor password");
  dialogue.resize(dialogue.find("The Tithora"));
  EXPECT_EQ(dialogue, Lines({"Supervisor password: ****", "Repeat the supervisor password: ****",
                             "the user and supervisor passwords must differ", "Supervisor password: *****",
                             "Repeat the supervisor password: *****", ""}));
  ExpectPasswords(ReadConfig(home_ + "/GIFTS/TITHORA.CFG"), "pews", "organ");
}

// A data file on drive B that a program holds (TITHORA.EXE logged on), or
// that holds accounts, stops every floppy installation before it writes.
TEST_F(InstallerTest, TheFloppyInstallationsLeaveALiveOrAFilledInstallationAlone) {
  fs::create_directories(home_ + "/A");
  // With a program file on drive A: a missing source cannot be the reason why the single floppy
  // cases stop.
  WriteBytes(home_ + "/A/TITHORA.EXE", programFile_);
  fs::create_directories(home_ + "/B");
  struct Case {
    const char* Name;
    std::string Answers;
    bool Locked;
    // 1 is a file without accounts, so in the locked cases the lock is the reason for the stop. 3
    // gives 3 * 775 = 2325 bytes, the header and two more records, which counts as filled.
    size_t Records;  // in TITHORA.DAT, the header included
    int ExitCode;
    std::string End;
  };
  const std::string inUse =
      "The data files on B: are in use by TITHORA.EXE: log off first and start the installation again";
  const std::string previous = Lines({"The TITHORA.DAT data file already exists on B:",
                                      "Tithora has been previously installed....."}) + "\a";
  const Case cases[] = {
      {"two floppies, logged on", "2y k", true, 1, 2, Failed(inUse)},
      {"one floppy, logged on", "1y", true, 1, 2, Failed(inUse)},
      {"two floppies, accounts", "2y k", false, 3, 0, previous},
      {"one floppy, accounts", "1y", false, 3, 0, previous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> data = EmptyAccountFile(775);
    data.resize(775 * c.Records, 0);
    WriteBytes(home_ + "/B/TITHORA.DAT", data);
    int lock = ::open((home_ + "/B/TITHORA.DAT").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    // The lock belongs to this open descriptor and lasts until it is closed after the run, so the
    // installer, a process of its own, meets it all the way through. LOCK_NB makes the test fail
    // instead of waiting if the lock cannot be had.
    if (c.Locked) ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    auto before = Tree(home_);
    InstallerRun run = Run(std::string(kPasswordAnswers) + c.Answers);
    ::close(lock);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_TRUE(run.Output.ends_with(c.End)) << run.Output;
    EXPECT_EQ(Tree(home_), before) << "nothing written";
  }
}

}  // namespace
}  // namespace install::testing
