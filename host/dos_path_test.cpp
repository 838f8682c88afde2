// Tests of the DOS name mapping.
#include "host/dos_path.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A home directory and a working directory of their own for each test.
class DosPathTest : public ::testing::Test {
 protected:
  // HOME and the working directory belong to the whole process, so both are saved here before they
  // are changed. Home and work lie side by side under one fresh directory, which lets a test climb
  // from one to the other with "..".
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // X's.
    char pattern[] = "/tmp/tithora-dos-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    base_ = pattern;
    home_ = base_ / "home";
    work_ = base_ / "work";
    fs::create_directories(home_);
    fs::create_directories(work_);
    const char* oldHome = std::getenv("HOME");
    // Kept apart from oldHome_, so that a HOME that was unset is unset again and not left as an
    // empty string.
    hadHome_ = oldHome != nullptr;
    if (hadHome_) oldHome_ = oldHome;
    ::setenv("HOME", home_.c_str(), 1);
    oldWork_ = fs::current_path();
    fs::current_path(work_);
  }
  // Also undoes what a test itself changed, such as unsetting HOME or moving elsewhere. The
  // working directory is left before base_ is removed, so the process does not stand in a deleted
  // directory.
  void TearDown() override {
    fs::current_path(oldWork_);
    if (hadHome_)
      ::setenv("HOME", oldHome_.c_str(), 1);
    else
      ::unsetenv("HOME");
    fs::remove_all(base_);
  }

  // Works on host paths directly, past the DOS mapping, so the spelling on the disk is exactly the
  // one the test gives.
  static void MakeFile(const fs::path& path, const std::string& content = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
  }
  // Returns at most the first 64 bytes, enough for the short contents used here. A failed open
  // gives a marker text that no test file holds, and a failed read gives an empty string.
  static std::string ReadDosFile(std::string_view dosName) {
    int fd = host::OpenDosFile(dosName, O_RDONLY);
    if (fd < 0) return "(cannot open)";
    char buffer[64];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }
  // Empties a file that is already there. After a failed open errno is left as it was set, which
  // the test of the missing drive reads.
  static bool CreateDosFile(std::string_view dosName) {
    int fd = host::OpenDosFile(dosName, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }

  fs::path base_, home_, work_, oldWork_;
  std::string oldHome_;
  bool hadHome_ = false;
};

TEST_F(DosPathTest, DriveCIsTheHomeDirectoryMatchedWithoutRegardToCase) {
  MakeFile(home_ / "church" / "data" / "TITHORA.DAT", "accounts");
  // The result carries the spelling found on the disk: CHURCH becomes church and DATA becomes
  // data.
  EXPECT_EQ(host::HostPath("C:\\CHURCH\\DATA\\TITHORA.DAT"), (home_ / "church/data/TITHORA.DAT").string());
  EXPECT_EQ(ReadDosFile("C:\\CHURCH\\DATA\\TITHORA.DAT"), "accounts");
  EXPECT_EQ(ReadDosFile("c:/Church\\dAtA/tithora.dat"), "accounts");  // both separators, any case
  // HostPath keeps the closing separator, so stat succeeds only if the name is a directory.
  EXPECT_TRUE(host::DosFileExists("C:\\CHURCH\\DATA\\"));
  EXPECT_EQ(host::HostPath("C:"), home_.string());
}

TEST_F(DosPathTest, OtherDrivesAreCapitalDirectoriesInTheHomeDirectory) {
  fs::create_directory(home_ / "A");
  fs::create_directory(home_ / "B");
  // Without a separator after the colon the name still starts at the drive's directory; no current
  // directory is kept for each drive.
  EXPECT_TRUE(CreateDosFile("B:TITHORA.CFG"));
  EXPECT_TRUE(fs::exists(home_ / "B" / "TITHORA.CFG"));
  EXPECT_TRUE(CreateDosFile("a:\\TITHORA.EXE"));
  EXPECT_TRUE(fs::exists(home_ / "A" / "TITHORA.EXE"));
}

TEST_F(DosPathTest, ADriveWithoutItsDirectoryHasNoDisk) {
  // The drive letter is put in capitals and looked up as it stands, without the case matching that
  // later components get.
  fs::create_directory(home_ / "d");  // not the directory of drive D, which is in capitals
  for (const char* name : {"D:TITHORA.DAT", "D:\\TITHORA.DAT", "D:\\DATA\\TITHORA.DAT"}) {
    // Cleared so that an ENOENT left by an earlier call cannot pass for the result of this one.
    errno = 0;
    EXPECT_LT(host::OpenDosFile(name, O_RDONLY), 0) << name;
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(CreateDosFile(name)) << name;
    EXPECT_EQ(host::DosErrorCode(errno), 2);
    EXPECT_FALSE(host::DosFileExists(name));
  }
  EXPECT_FALSE(host::MakeDosDirectory("D:\\"));
  EXPECT_FALSE(host::MakeDosDirectory("D:\\DATA"));
  EXPECT_FALSE(fs::exists(home_ / "D"));
  EXPECT_FALSE(host::ChangeDosDirectory("D:\\"));

  ::unsetenv("HOME");  // no home directory: not even drive C has a disk
  EXPECT_FALSE(CreateDosFile("C:\\TITHORA.CFG"));
  // A digit is no drive letter, so HostPath gives up before it looks at HOME.
  EXPECT_FALSE(CreateDosFile("1:\\TITHORA.CFG"));
}

TEST_F(DosPathTest, NamesWithoutADriveAreRelativeOrAbsolute) {
  MakeFile(work_ / "Data" / "tithora.nam", "names");
  EXPECT_EQ(ReadDosFile("DATA\\TITHORA.NAM"), "names");
  EXPECT_EQ(ReadDosFile("TITHORA.NAM"), "(cannot open)");
  // DATA and TITHORA.NAM differ in case from the entries made above, so an absolute name must be
  // matched component by component from the root down.
  std::string absolute = (work_ / "DATA" / "TITHORA.NAM").string();
  for (char& c : absolute)
    if (c == '/') c = '\\';
  EXPECT_EQ(ReadDosFile(absolute), "names");
  EXPECT_EQ(host::HostPath(absolute), (work_ / "Data" / "tithora.nam").string());
  EXPECT_EQ(host::HostPath(""), "");
}

TEST_F(DosPathTest, AnExactSpellingIsPreferredThenTheFirstInByteOrder) {
  MakeFile(home_ / "tithora.dat", "lower");
  MakeFile(home_ / "TITHORA.DAT", "upper");
  MakeFile(home_ / "Tithora.dat", "mixed");
  EXPECT_EQ(ReadDosFile("C:\\tithora.dat"), "lower");
  EXPECT_EQ(ReadDosFile("C:\\TITHORA.DAT"), "upper");
  EXPECT_EQ(ReadDosFile("C:\\Tithora.dat"), "mixed");
  // No entry is spelled so, and all three differ from it only in case. Capitals come before small
  // letters in byte order, so TITHORA.DAT wins over Tithora.dat and tithora.dat.
  EXPECT_EQ(ReadDosFile("C:\\TITHORA.dat"), "upper");
}

TEST_F(DosPathTest, NewEntriesAreCreatedAsSpelledInsideExistingOnes) {
  fs::create_directory(home_ / "church");
  EXPECT_TRUE(CreateDosFile("C:\\CHURCH\\TEMPFUND.DBF"));
  EXPECT_TRUE(fs::exists(home_ / "church" / "TEMPFUND.DBF"));
  EXPECT_TRUE(host::MakeDosDirectory("C:\\GIFTS"));
  // The parent is found as GIFTS although it is spelled gifts; only the last component is new.
  EXPECT_TRUE(host::MakeDosDirectory("C:\\gifts\\DATA\\"));
  EXPECT_TRUE(fs::is_directory(home_ / "GIFTS" / "DATA"));
  EXPECT_FALSE(host::MakeDosDirectory("c:\\Gifts"));  // already there, in another spelling

  // Creating a file that exists in another spelling opens that file.
  MakeFile(home_ / "church" / "tithora.cfg", "old");
  // The name is mapped to tithora.cfg before the open, so O_CREAT finds a file there and O_TRUNC
  // empties it.
  int fd = host::OpenDosFile("C:\\CHURCH\\TITHORA.CFG", O_WRONLY | O_TRUNC | O_CREAT);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_FALSE(fs::exists(home_ / "church" / "TITHORA.CFG"));
  EXPECT_EQ(ReadDosFile("C:\\church\\tithora.cfg"), "new");
}

TEST_F(DosPathTest, DotAndDotDotAsDosHasThem) {
  MakeFile(home_ / "church" / "data" / "TITHORA.DAT", "accounts");
  MakeFile(work_ / "x.txt", "here");
  EXPECT_EQ(ReadDosFile("C:\\CHURCH\\.\\DATA\\..\\DATA\\TITHORA.DAT"), "accounts");
  EXPECT_EQ(ReadDosFile(".\\X.TXT"), "here");
  fs::current_path(work_ / "..");
  EXPECT_EQ(ReadDosFile("WORK\\..\\work\\X.TXT"), "here");
  fs::current_path(home_ / "church" / "data");
  // Without a root, leading ".." components are kept: from data they lead to church, home and then
  // base_, where WORK is matched to work.
  EXPECT_EQ(ReadDosFile("..\\..\\..\\WORK\\X.TXT"), "here");
  // A root has no parent.
  EXPECT_EQ(host::HostPath("C:\\.."), "");
  // The first ".." takes CHURCH away again; the second finds nothing left under the drive and
  // makes the whole name stand for nothing.
  EXPECT_EQ(host::HostPath("C:\\CHURCH\\..\\.."), "");
  EXPECT_EQ(host::HostPath("\\.."), "");
}

TEST_F(DosPathTest, TheOtherOperationsGoThroughTheSameNames) {
  MakeFile(home_ / "church" / "TEMPFUND.DBF", "temp");
  EXPECT_TRUE(host::RenameDosFile("C:\\CHURCH\\tempfund.dbf", "C:\\CHURCH\\TITHORA.DAT"));
  EXPECT_EQ(ReadDosFile("C:\\church\\TITHORA.DAT"), "temp");
  EXPECT_TRUE(host::RemoveDosFile("C:\\CHURCH\\tithora.dat"));
  EXPECT_FALSE(host::DosFileExists("C:\\CHURCH\\TITHORA.DAT"));
  EXPECT_TRUE(host::ChangeDosDirectory("C:\\CHURCH"));
  EXPECT_EQ(fs::current_path(), home_ / "church");
}

TEST(CutFileNameTest, TheDosNameIsCutTo66Characters) {
  // 73 characters in all, so the cut leaves the three of "C:\" and 63 of the 70 letters.
  std::string name = "C:\\" + std::string(70, 'D');
  EXPECT_EQ(host::CutFileName(name), name.substr(0, 66));
  EXPECT_EQ(host::CutFileName("B:TITHORA.CFG"), "B:TITHORA.CFG");
}

TEST_F(DosPathTest, FilesAndDirectoriesAreMadePrivateToTheirOwner) {
  // Whatever the umask: one that takes the owner's rights away too.
  const mode_t umask = ::umask(0277);
  // The umask leaves mkdir only 0500 of the 0700 it asks for; the fchmod that follows gives the
  // owner's write right back.
  ASSERT_TRUE(host::MakeDosDirectory("GIFTS"));
  ::umask(umask);
  ASSERT_TRUE(CreateDosFile("GIFTS\\TITHORA.DAT"));
  EXPECT_EQ(fs::status(work_ / "GIFTS").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(work_ / "GIFTS/TITHORA.DAT").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Whatever stands in the place of a file that is not one is refused at
// once, never waited for (a named pipe without a writer would block an
// open for reading, one without a reader an open for writing).
TEST_F(DosPathTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  // The pipe has neither reader nor writer. Opening it only for writing fails in open itself with
  // ENXIO; opened for reading, it is refused by the later check of the file type, with the same
  // errno.
  ASSERT_EQ(::mkfifo((work_ / "PIPE").c_str(), 0600), 0);
  fs::create_directories(work_ / "FOLDER");
  fs::create_symlink("/dev/null", work_ / "DEVICE");
  struct Case {
    const char* Name;
    int Flags;
    int Errno;
  };
  const Case cases[] = {
      {"PIPE", O_RDONLY, host::kNotRegularFileErrno},
      {"PIPE", O_RDWR, host::kNotRegularFileErrno},
      {"PIPE", O_WRONLY, host::kNotRegularFileErrno},
      {"FOLDER", O_RDONLY, EISDIR},
      {"DEVICE", O_RDONLY, host::kNotRegularFileErrno},
      {"DEVICE", O_RDWR, ELOOP},  // a link, never followed for writing
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(host::OpenDosFile(c.Name, c.Flags), -1) << c.Name;
    EXPECT_EQ(errno, c.Errno) << c.Name;
  }
  EXPECT_NE(host::FileFailureText(host::kNotRegularFileErrno).find("named pipe"), std::string::npos);
}

TEST_F(DosPathTest, AFileIsNeverCreatedOrWrittenThroughASymbolicLink) {
  MakeFile(work_ / "target", "kept");
  fs::create_symlink(work_ / "target", work_ / "TACCESS.ERR");
  // Each of these sets of flags writes or creates, which is what adds O_NOFOLLOW. The first would
  // also empty the target if the link were followed.
  for (int flags : {O_WRONLY | O_CREAT | O_TRUNC, O_RDWR, O_WRONLY}) {
    errno = 0;
    EXPECT_EQ(host::OpenDosFile("TACCESS.ERR", flags), -1) << flags;
    EXPECT_EQ(errno, ELOOP) << flags;
  }
  EXPECT_EQ(ReadDosFile("target"), "kept");
  // An existing file is still read through a link.
  EXPECT_EQ(ReadDosFile("TACCESS.ERR"), "kept");
  // Opened here and not through ReadDosFile, since the flags must be read while the descriptor is
  // open: O_NONBLOCK serves only the opening and is then taken off.
  int fd = host::OpenDosFile("target", O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
}

TEST_F(DosPathTest, ANameWithItsHostPathForMessages) {
  fs::create_directories(home_ / "GIFTS");
  EXPECT_EQ(host::DosNameWithHostPath("C:\\GIFTS\\TITHORA.CFG"),
            "C:\\GIFTS\\TITHORA.CFG (" + (home_ / "GIFTS/TITHORA.CFG").string() + ")");
  // LPT1 gets no special treatment: it is a relative name like others, made absolute with the
  // working directory.
  EXPECT_EQ(host::DosNameWithHostPath("LPT1"), "LPT1 (" + (work_ / "LPT1").string() + ")");
}

}  // namespace
