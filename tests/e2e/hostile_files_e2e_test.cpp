// The donors' files kept private and hostile files refused, on a real
// terminal: the notice of a data directory open to others, the removal of
// copies a kill left, and named pipes and links in the places of files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/e2e/e2e_test_support.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Privacy, TheSupervisorIsToldOnceOfADataDirectoryOpenToOthers) {
  TestDirectory program;
  WriteInstallation(program.Path);
  fs::permissions(program.Path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  Session session(TithoraIn(program.Path));
  // A user cannot close it, and is not told.
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  session.Keys({"Escape"});
  ASSERT_TRUE(LogOnTo(session, "organ", "chmod -R go= '" + program.Path + "'"));
  EXPECT_TRUE(session.Capture().Contains("Other accounts of this machine can read the donors' data files."));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  session.Keys({"Escape"});
  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
  EXPECT_FALSE(session.Capture().Contains("chmod")) << "once in a run";
  ASSERT_TRUE(LogOffAndQuit(session));
}

TEST(Privacy, CopiesOfTheAccountsThatAKillLeftGoAtTheNextLogOn) {
  TestDirectory program;
  WriteInstallation(program.Path);
  for (const char* name : {"TEMPFUND.DBF", "TEMPNAM.NDX", "TEMPNBR.NDX", "TITHORA.CFG.tmp"})
    std::ofstream(program.Path + "/" + name) << "a copy of every donor";
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "pews", "User Main Menu"));
  for (const char* name : {"TEMPFUND.DBF", "TEMPNAM.NDX", "TEMPNBR.NDX", "TITHORA.CFG.tmp"})
    EXPECT_FALSE(fs::exists(program.Path + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(program.Path + "/TITHORA.DAT"));
  ASSERT_TRUE(LogOffAndQuit(session));
}

// LPT1 is made at the start, TITHORA.CHG by the first index change of a
// task: both for their owner alone.
TEST(Privacy, TheFilesTheProgramMakesAreItsOwnersAlone) {
  TestDirectory program;
  WriteInstallation(program.Path);
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
  ASSERT_TRUE(AddSmithWithEnvelope12(session));
  ASSERT_TRUE(session.WaitUntil([&](const Screen&) { return fs::exists(program.Path + "/TITHORA.CHG"); },
                                "TITHORA.CHG made"));
  const fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
  EXPECT_EQ(fs::status(program.Path + "/LPT1").permissions(), kOwnerReadWrite);
  EXPECT_EQ(fs::status(program.Path + "/TITHORA.CHG").permissions(), kOwnerReadWrite);
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Supervisory Menu"));
  ASSERT_TRUE(LogOffAndQuit(session));
}

TEST(Privacy, APipeInThePlaceOfAnAccountFileIsNamedNeverWaitedFor) {
  for (const std::string name : {"TITHORA.DAT", "TITHORA.NAM", "TITHORA.NBR"}) {
    SCOPED_TRACE(name);
    TestDirectory program;
    WriteInstallation(program.Path);
    fs::remove(program.Path + "/" + name);
    ASSERT_EQ(::mkfifo((program.Path + "/" + name).c_str(), 0600), 0);
    Session session(TithoraIn(program.Path));
    ASSERT_TRUE(LogOnTo(session, "pews", name + " IS A PIPE - Reset File Path (Y/N)?"));
  }
}

// TITHORA.CHG is made by the first index change of a task: a pipe put
// there while the program is logged on is refused as a file of the layer,
// and a link there is never followed.  TACCESS.ERR, made by the fatal
// error, never follows a link either.
TEST(Privacy, APipeOrALinkWhereTheProgramMakesAFileIsRefused) {
  struct Case {
    const char* What;
    bool Pipe;
  };
  for (const Case& c : {Case{"a pipe", true}, Case{"a link", false}}) {
    SCOPED_TRACE(c.What);
    TestDirectory program;
    WriteInstallation(program.Path);
    std::ofstream(program.Path + "/target") << "kept";
    fs::permissions(program.Path + "/target", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(program.Path + "/target", program.Path + "/TACCESS.ERR");
    Session session(TithoraIn(program.Path));
    ASSERT_TRUE(LogOnTo(session, "organ", "Supervisory Menu"));
    if (c.Pipe)
      ASSERT_EQ(::mkfifo((program.Path + "/TITHORA.CHG").c_str(), 0600), 0);
    else
      fs::create_symlink(program.Path + "/target", program.Path + "/TITHORA.CHG");
    ASSERT_TRUE(AddSmithWithEnvelope12(session));
    ASSERT_TRUE(session.WaitForText("Turbo Access Error"));
    EXPECT_TRUE(session.Capture().Contains("Could not create error file TACCESS.ERR"));
    session.Keys({"Space"});
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_TRUE(session.WaitForText("TITHORA.EXE: the account files' fatal error 5: File access denied in"));
    EXPECT_EQ(ReadText(program.Path + "/target"), "kept");
  }
}

// Symbolic links to files elsewhere (another user's, say) in the places of
// TITHORA.CFG and TITHORA.DAT: the church data is not saved through the
// first, the log-on names the second, and neither target changes a byte
// or its mode.
TEST(Privacy, NothingIsWrittenThroughALinkToAFileElsewhere) {
  TestDirectory program, elsewhere;
  WriteInstallation(program.Path);
  for (const char* name : {"TITHORA.CFG", "TITHORA.DAT"}) {
    fs::rename(program.Path + "/" + name, elsewhere.Path + "/" + name);
    fs::permissions(elsewhere.Path + "/" + name, fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(elsewhere.Path + "/" + name, program.Path + "/" + name);
  }
  const std::string config = ReadText(elsewhere.Path + "/TITHORA.CFG"), data = ReadText(elsewhere.Path + "/TITHORA.DAT");
  Session session(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(session, "organ", "TITHORA.DAT IS A LINK - Reset File Path (Y/N)?"));
  session.Type("N");
  EXPECT_EQ(session.WaitForExit(), 253);

  fs::remove(program.Path + "/TITHORA.DAT");
  fs::copy_file(elsewhere.Path + "/TITHORA.DAT", program.Path + "/TITHORA.DAT");
  fs::permissions(program.Path + "/TITHORA.DAT", fs::perms::owner_read | fs::perms::owner_write);
  Session again(TithoraIn(program.Path));
  ASSERT_TRUE(LogOnTo(again, "organ", "Supervisory Menu"));
  again.Type("m");
  ASSERT_TRUE(again.WaitForText("Maintenance Menu"));
  again.Type("c");
  ASSERT_TRUE(again.WaitForTextAt(33, 7, " CHURCH DATA "));
  again.Keys({"M-d"});
  again.Type("Grace Chapel");
  again.Keys({"F10"});
  ASSERT_TRUE(again.WaitForText("TITHORA.CFG IS A LINK"));
  EXPECT_TRUE(again.Capture().Contains("UNABLE TO SAVE CONFIGURATION"));
  for (const auto& [name, bytes] : {std::pair{"TITHORA.CFG", &config}, std::pair{"TITHORA.DAT", &data}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadText(elsewhere.Path + "/" + name), *bytes);
    EXPECT_EQ(fs::status(elsewhere.Path + "/" + name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  EXPECT_TRUE(fs::is_symlink(program.Path + "/TITHORA.CFG"));
}

}  // namespace
}  // namespace e2e
