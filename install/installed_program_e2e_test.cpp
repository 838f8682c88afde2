// The installer of an installed package: started from its place beside the
// installed TITHORA.EXE, it links every installation's program file to that
// one program, so that an upgrade of the package reaches them all.  Started
// from the build tree it copies (installer_e2e_test.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/install_test_support.h"

namespace install::testing {
namespace {

namespace fs = std::filesystem;

// A package's tree in the test's directory: the installer in usr/bin and
// the program where the installer looks for it, with bytes of its own.
class InstalledInstallerTest : public InstallerTest {
 protected:
  InstalledInstallerTest() {
    std::string bin = root_.Path + "/usr/bin";
    fs::create_directories(bin);
    installer_ = bin + "/tithora-install";
    fs::copy_file(TITHORA_INSTALL_EXE, installer_);
    installedProgram_ = fs::weakly_canonical(bin + "/" + TITHORA_PROGRAM_FROM_INSTALLER).string();
    fs::create_directories(fs::path(installedProgram_).parent_path());
    WriteBytes(installedProgram_, installedBytes_);
    fs::permissions(installedProgram_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
  }

  void ExpectLinkToTheInstalledProgram(const std::string& programFile) {
    ASSERT_TRUE(fs::is_symlink(programFile)) << programFile;
    EXPECT_EQ(fs::read_symlink(programFile).string(), installedProgram_);
    EXPECT_EQ(ReadBytes(programFile), installedBytes_);
    EXPECT_EQ(::access(programFile.c_str(), X_OK), 0) << "the program file can be run";
  }

  std::vector<uint8_t> installedBytes_ = {'i', 'n', 's', 't', 'a', 'l', 'l', 'e', 'd'};
  std::string installedProgram_;
};

TEST_F(InstalledInstallerTest, AHardDiskInstallationLinksItsProgramFile) {
  InstallerRun run = Run(std::string(kPasswordAnswers) + "3cgifts\n");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_NE(run.Output.find("\nLinking program file (TITHORA.EXE).....\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("\nInstallation complete.....\n"), std::string::npos) << run.Output;
  ExpectLinkToTheInstalledProgram(home_ + "/GIFTS/TITHORA.EXE");
  EXPECT_TRUE(fs::is_regular_file(home_ + "/GIFTS/DATA/TITHORA.DAT"));
  EXPECT_EQ(ReadBytes(work_ + "/TITHORA.EXE"), programFile_) << "the working directory's program file is not used";
}

TEST_F(InstalledInstallerTest, AnOldCopyOrAnOldLinkInTheDirectoryIsReplacedByTheLink) {
  struct Case {
    const char* Name;
    bool Link;
  };
  for (const Case& c : {Case{"a copy", false}, Case{"a link elsewhere", true}}) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(home_ + "/GIFTS");
    fs::create_directories(home_ + "/GIFTS");
    std::string programFile = home_ + "/GIFTS/TITHORA.EXE";
    if (c.Link)
      fs::create_symlink(work_ + "/TITHORA.EXE", programFile);
    else
      WriteBytes(programFile, {'o', 'l', 'd'});

    InstallerRun run = Run(std::string(kPasswordAnswers) + "3cGIFTS\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(run.Output.find("\nInstallation complete.....\n"), std::string::npos) << run.Output;
    ExpectLinkToTheInstalledProgram(programFile);
    EXPECT_EQ(ReadBytes(work_ + "/TITHORA.EXE"), programFile_) << "the old link's target is left as it was";
  }
}

// A previous installation whose link points nowhere (the package was
// removed, or installed elsewhere) gets its link back at the next run, and
// nothing else changes.
TEST_F(InstalledInstallerTest, APreviousInstallationsLinkThatPointsNowhereIsMadeAgain) {
  ASSERT_EQ(Run(std::string(kPasswordAnswers) + "3cgifts\n").ExitCode, 0);
  std::string programFile = home_ + "/GIFTS/TITHORA.EXE";
  fs::remove(programFile);
  fs::create_symlink(root_.Path + "/removed/TITHORA.EXE", programFile);
  fs::remove(home_ + "/GIFTS/DATA/TITHORA.YR");  // not asked for: older installations have none
  auto dataBefore = Tree(home_ + "/GIFTS/DATA");
  auto configBefore = ReadBytes(home_ + "/GIFTS/TITHORA.CFG");

  InstallerRun run = Run(std::string(kPasswordAnswers) + "3cgifts\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(OutputFrom(run.Output, "Linking"),
            Lines({"Linking program file (TITHORA.EXE).....", "", "The TITHORA.DAT data file already exists on C:\\GIFTS",
                   "Tithora has been previously installed....."}) +
                "\a");
  ExpectLinkToTheInstalledProgram(programFile);
  EXPECT_EQ(Tree(home_ + "/GIFTS/DATA"), dataBefore);
  EXPECT_EQ(ReadBytes(home_ + "/GIFTS/TITHORA.CFG"), configBefore);
}

TEST_F(InstalledInstallerTest, TwoFloppyDrivesLinkTheProgramFileOnDriveB) {
  fs::create_directories(home_ + "/B");
  InstallerRun run = Run(std::string(kPasswordAnswers) + "2y k");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  ExpectLinkToTheInstalledProgram(home_ + "/B/TITHORA.EXE");
}

TEST_F(InstalledInstallerTest, ADirectoryWhereNoLinkCanBeMadeFailsTheInstallation) {
  // Drive B: without its folder is a drive without a disk.
  InstallerRun run = Run(std::string(kPasswordAnswers) + "2y k");
  EXPECT_NE(run.Output.find("any key when ready\n\ncannot make a temporary folder in B:"), std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("Installation failed....."), std::string::npos) << run.Output;
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_FALSE(fs::exists(home_ + "/B"));
}

}  // namespace
}  // namespace install::testing
