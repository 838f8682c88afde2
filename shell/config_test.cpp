// Tests of TITHORA.CFG.
#include "shell/config.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/headless.h"
#include "host/screen.h"
#include "kit/window.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::array<uint8_t, shell::kConfigRecordSize>;

// Checks the 512-byte layout first, purely in memory, and then loading and saving with real files
// in a temporary directory. SampleConfig supplies the record that most tests encode, save or
// compare with. LoadConfig and SaveConfig work on globals of shell, so the fixture clears these
// before each test. On the headless host the end of the program arrives as an exception carrying
// the exit code, which lets a test check it and go on. The error window is checked through a
// snapshot, since it is gone when SaveConfig returns.
shell::ConfigRecord SampleConfig() {
  shell::ConfigRecord record;
  record.ChurchName = "First Church of Springfield";
  record.ChurchStreet = "1 Main Street";
  record.ChurchCity = "Springfield";
  record.ChurchState = "IL";
  record.ChurchZip = "62701";
  record.ChurchPhone = "555-1234";
  for (size_t i = 0; i < host::kPasswordRoomSize; ++i) {
    record.UserPassword[i] = static_cast<uint8_t>(i);
    record.SupervisorPassword[i] = static_cast<uint8_t>(255 - i);
  }
  record.DataPath = "C:\\CHURCH\\DATA\\";
  return record;
}

// Because the buffer starts as 0xEE and not as zeros, a byte that EncodeConfig skips cannot pass
// for a cleared one.
Bytes Encoded(const shell::ConfigRecord& record) {
  Bytes bytes;
  bytes.fill(0xEE);  // every byte must be written
  shell::EncodeConfig(record, bytes);
  return bytes;
}

// The offsets are written out as numbers instead of using the constants of config.h, so that a
// shifted layout fails here even if the constants still agree with each other.
TEST(ConfigRecordTest, FieldsLieAtTheirOffsets) {
  Bytes bytes = Encoded(SampleConfig());
  struct Field { size_t offset; const char* text; };
  for (Field f : {Field{0, "First Church of Springfield"}, Field{51, "1 Main Street"}, Field{92, "Springfield"},
                  Field{113, "IL"}, Field{116, "62701"}, Field{127, "555-1234"}, Field{460, "C:\\CHURCH\\DATA\\"}}) {
    std::string text(f.text);
    // The length byte comes first and the text after it: "IL" puts 2 at byte 113 and its letters
    // at 114 and 115.
    EXPECT_EQ(bytes[f.offset], text.size()) << f.offset;
    EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(f.offset) + 1,
                          bytes.begin() + static_cast<long>(f.offset + 1 + text.size())),
              text);
  }
  // The first and last byte of each password room are checked. The user's room counts up from 0,
  // so byte 136 + 161 = 297 holds 161; the supervisor's counts down from 255 and ends at byte 459
  // with 94.
  EXPECT_EQ(bytes[136], 0);
  EXPECT_EQ(bytes[297], 161);
  EXPECT_EQ(bytes[298], 255);
  EXPECT_EQ(bytes[459], 255 - 161);
  EXPECT_EQ(bytes[511], 0);  // the unused end of DataPath's room
}

TEST(ConfigRecordTest, RoundTripAndTextsCutToTheirRooms) {
  shell::ConfigRecord record = SampleConfig();
  shell::ConfigRecord back = shell::DecodeConfig(Encoded(record));
  EXPECT_EQ(back.ChurchName, record.ChurchName);
  EXPECT_EQ(back.ChurchStreet, record.ChurchStreet);
  EXPECT_EQ(back.ChurchCity, record.ChurchCity);
  EXPECT_EQ(back.ChurchState, record.ChurchState);
  EXPECT_EQ(back.ChurchZip, record.ChurchZip);
  EXPECT_EQ(back.ChurchPhone, record.ChurchPhone);
  EXPECT_EQ(back.UserPassword, record.UserPassword);
  EXPECT_EQ(back.SupervisorPassword, record.SupervisorPassword);
  EXPECT_EQ(back.DataPath, record.DataPath);

  // Both texts are too long for their rooms: three letters for a room of 2, and 60 for a room of
  // 51. The surplus is cut from the end.
  record.ChurchState = "ILL";
  record.DataPath = std::string(60, 'D');
  back = shell::DecodeConfig(Encoded(record));
  EXPECT_EQ(back.ChurchState, "IL");
  EXPECT_EQ(back.DataPath, std::string(51, 'D'));
}

// Each test runs in a working directory of its own, on a fresh headless
// machine.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::headless::Reset();
    kit::StartKit();
    // mkdtemp writes the final name over the X's, so this must be an array that can be changed,
    // not a pointer to a literal.
    char pattern[] = "/tmp/tithora-cfg-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    work_ = pattern;
    oldWork_ = fs::current_path();
    // The configuration file is opened by its bare name, so the working directory decides which
    // file the code under test touches.
    fs::current_path(work_);
    // These globals outlive a test; without the reset, one test would see what the one before it
    // had loaded.
    shell::Config = {};
    shell::UserPasswordHash = {};
    shell::SupervisorPasswordHash = {};
    shell::DataPath.clear();
  }
  void TearDown() override {
    kit::StartKit();
    // The old directory is restored before the temporary one is removed, so the process is not
    // left in a directory that no longer exists.
    fs::current_path(oldWork_);
    fs::remove_all(work_);
  }

  // Shares its name with the function in shell but writes the bytes plainly and at any length, so
  // tests can make files that are too short or too long.
  void WriteConfigFile(const std::vector<uint8_t>& bytes) {
    std::ofstream file(work_ / "TITHORA.CFG", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened gives an empty vector, which then fails the comparison or the
  // size check.
  static std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::vector<uint8_t> ConfigFileBytes() { return ReadFileBytes(work_ / "TITHORA.CFG"); }
  // Returns -1 when the operation comes back normally, so that a program that did not end is told
  // apart from the exit codes expected here.
  static int ExitCodeOf(void (*operation)()) {
    try {
      operation();
    } catch (const host::headless::ProgramEnded& end) {
      return end.ExitCode;
    }
    return -1;
  }

  fs::path work_, oldWork_;
};

TEST_F(ConfigFileTest, LoadFillsTheRecordAndTheWorkingValues) {
  Bytes bytes = Encoded(SampleConfig());
  WriteConfigFile({bytes.begin(), bytes.end()});
  shell::LoadConfig();
  EXPECT_EQ(shell::Config.ChurchName, "First Church of Springfield");
  EXPECT_EQ(shell::UserPasswordHash, SampleConfig().UserPassword);
  EXPECT_EQ(shell::SupervisorPasswordHash, SampleConfig().SupervisorPassword);
  EXPECT_EQ(shell::DataPath, "C:\\CHURCH\\DATA\\");
}

TEST_F(ConfigFileTest, ALongerFileLoadsItsFirstRecordAndTheNextSaveShortensIt) {
  Bytes bytes = Encoded(SampleConfig());
  std::vector<uint8_t> file(bytes.begin(), bytes.end());
  // The 512 bytes of the record are followed by 88 of 'X'. After the save the file must equal the
  // record alone, which also shows that a load followed by a save changes no byte of it.
  file.resize(600, 'X');
  WriteConfigFile(file);
  shell::LoadConfig();
  EXPECT_EQ(shell::DataPath, "C:\\CHURCH\\DATA\\");
  shell::SaveConfig();
  EXPECT_EQ(ConfigFileBytes(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(ConfigFileTest, AShortFileEndsTheProgramWithReadError100) {
  WriteConfigFile(std::vector<uint8_t>(100, 0));
  EXPECT_EQ(ExitCodeOf(shell::LoadConfig), 100);
  // One byte short of a record, the longest file that must still be refused.
  WriteConfigFile(std::vector<uint8_t>(511, 0));
  EXPECT_EQ(ExitCodeOf(shell::LoadConfig), 100);
}

TEST_F(ConfigFileTest, AFileThatCannotBeOpenedEndsTheProgramWith254) {
  // No file exists yet at this point; the second check puts a directory in its place and expects
  // the same code.
  EXPECT_EQ(ExitCodeOf(shell::LoadConfig), 254);
  fs::create_directory(work_ / "TITHORA.CFG");
  EXPECT_EQ(ExitCodeOf(shell::LoadConfig), 254);
}

TEST_F(ConfigFileTest, SaveWritesTheWorkingValuesIntoANewFile) {
  shell::Config = SampleConfig();
  shell::Config.ChurchCity = "Shelbyville";  // edited in the record itself
  // SaveConfig overwrites the passwords in Config with the working hashes, which SetUp has
  // cleared, so the supervisor's has to be set here to reach the file.
  shell::SupervisorPasswordHash = SampleConfig().SupervisorPassword;
  shell::DataPath = "B:\\";
  // The working hash now differs from the one in Config, so the comparison below shows which of
  // the two was saved.
  shell::UserPasswordHash.fill(0);  // a changed password
  shell::UserPasswordHash[0] = '$';
  shell::SaveConfig();
  std::vector<uint8_t> file = ConfigFileBytes();
  ASSERT_EQ(file.size(), shell::kConfigRecordSize);
  shell::ConfigRecord saved = shell::DecodeConfig(std::span<const uint8_t, shell::kConfigRecordSize>(file));
  EXPECT_EQ(saved.ChurchCity, "Shelbyville");
  EXPECT_EQ(saved.DataPath, "B:\\");
  EXPECT_EQ(saved.UserPassword, shell::UserPasswordHash);
  EXPECT_EQ(saved.SupervisorPassword, SampleConfig().SupervisorPassword);
  // Saving also brings the path in Config up to date, not just the file.
  EXPECT_EQ(shell::Config.DataPath, "B:\\");
  // The bell sounds with the error window, so a count of 0 shows that the window did not appear.
  EXPECT_EQ(host::headless::BellCount(), 0);
}

// Files may grow to 100 bytes only, as on a disk that is nearly full: the
// write of the record stops short and then fails.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write returns an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise the soft
    // one again.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(ConfigFileTest, AFailingWriteEndsTheProgramWithDiskWriteError101AndLeavesTheOldFileWhole) {
  Bytes old = Encoded(SampleConfig());
  WriteConfigFile({old.begin(), old.end()});
  shell::LoadConfig();
  shell::DataPath = "D:\\NEW\\";
  {
    // The limit lasts for the save alone and is lifted before the files are examined.
    FileSizeLimit limit;
    EXPECT_EQ(ExitCodeOf(shell::SaveConfig), 101);
  }
  EXPECT_EQ(ConfigFileBytes(), std::vector<uint8_t>(old.begin(), old.end()));
  // The single entry is TITHORA.CFG itself, so the half-written temporary file has been removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(work_), fs::directory_iterator()), 1) << "no file left beside it";
}

TEST_F(ConfigFileTest, ASaveReplacesTheFileWholeKeepingItsPermissionsAndRefusesALink) {
  // What a stopped save left beside the file is no obstacle.
  {
    std::ofstream stale(work_ / "TITHORA.CFG.tmp");
    stale << "left by a stopped save";
  }
  shell::Config = SampleConfig();
  shell::SaveConfig();
  EXPECT_EQ(ConfigFileBytes().size(), shell::kConfigRecordSize);
  EXPECT_FALSE(fs::exists(work_ / "TITHORA.CFG.tmp"));

  // Each save puts a newly made file in place, so these permissions survive only if they are
  // carried over to it.
  fs::permissions(work_ / "TITHORA.CFG", fs::perms::owner_read | fs::perms::owner_write);
  shell::SaveConfig();
  EXPECT_EQ(fs::status(work_ / "TITHORA.CFG").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // A symbolic link is refused in words; neither it nor the file it names
  // is touched.
  fs::create_directory(work_ / "elsewhere");
  fs::rename(work_ / "TITHORA.CFG", work_ / "elsewhere" / "TITHORA.CFG");
  fs::permissions(work_ / "elsewhere" / "TITHORA.CFG", fs::perms::owner_read | fs::perms::owner_write |
                                                           fs::perms::group_read | fs::perms::others_read);
  const std::vector<uint8_t> target = ReadFileBytes(work_ / "elsewhere" / "TITHORA.CFG");
  fs::create_symlink(work_ / "elsewhere" / "TITHORA.CFG", work_ / "TITHORA.CFG");
  // With the city changed, a save that wrote through the link would alter the target's bytes and
  // fail the comparison below.
  shell::Config.ChurchCity = "Shelbyville";
  // The snapshot has to be asked for before the call, because SaveConfig takes the message away
  // before it returns.
  host::headless::TypeSnapshot();
  shell::SaveConfig();
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 6, 6, 28), "UNABLE TO SAVE CONFIGURATION");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 6, 7, 21), "TITHORA.CFG IS A LINK");
  EXPECT_TRUE(fs::is_symlink(work_ / "TITHORA.CFG"));
  EXPECT_EQ(ReadFileBytes(work_ / "elsewhere" / "TITHORA.CFG"), target);
  EXPECT_EQ(fs::status(work_ / "elsewhere" / "TITHORA.CFG").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(fs::exists(work_ / "TITHORA.CFG.tmp"));
  EXPECT_FALSE(fs::exists(work_ / "elsewhere" / "TITHORA.CFG.tmp"));
}

TEST_F(ConfigFileTest, AFileThatCannotBeCreatedShowsTheMessageAndKeepsTheChangeInMemory) {
  // A directory holds the name, so the save is refused before a temporary file is made.
  fs::create_directory(work_ / "TITHORA.CFG");
  shell::Config = SampleConfig();
  shell::DataPath = "D:\\NEW\\";

  host::ScreenImage before = host::Display();
  host::headless::TypeSnapshot();
  shell::SaveConfig();
  EXPECT_EQ(host::headless::BellCount(), 1);
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  auto text = [](int column, int row, int length) { return host::headless::SnapshotTextAt(0, column, row, length); };
  EXPECT_EQ(text(6, 6, 28), "UNABLE TO SAVE CONFIGURATION");
  // Attribute 0x0E is yellow, 14, on black, 0.
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 6, 6), 0x0E);
  // The double frame in the characters of code page 437: a corner, 28 bars and a corner fill
  // columns 5 to 34.
  EXPECT_EQ(text(5, 5, 30), "\xC9" + std::string(28, '\xCD') + "\xBB");
  EXPECT_EQ(text(5, 7, 30), "\xC8" + std::string(28, '\xCD') + "\xBC");
  EXPECT_EQ(text(5, 6, 1), "\xBA");
  EXPECT_EQ(text(34, 6, 1), "\xBA");
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 5, 5), 0x0E);

  // Left to run its course, the message stays 5 seconds and is removed.
  EXPECT_GE(host::headless::ElapsedMilliseconds(), 5000);
  EXPECT_EQ(host::Display(), before);
  EXPECT_EQ(kit::WindowDepth(), 0);
  EXPECT_EQ(shell::DataPath, "D:\\NEW\\");
  EXPECT_EQ(shell::Config.DataPath, "D:\\NEW\\");
  EXPECT_TRUE(fs::is_directory(work_ / "TITHORA.CFG"));

  // Nor is a device (here a named pipe) that a link names replaced.
  fs::remove(work_ / "TITHORA.CFG");
  ASSERT_EQ(::mkfifo((work_ / "pipe").c_str(), 0644), 0);
  // The save stops at the link without opening the pipe, where a plain open for writing would wait
  // for a reader.
  fs::create_symlink(work_ / "pipe", work_ / "TITHORA.CFG");
  shell::SaveConfig();
  // The count runs on from the first save, so 2 means one more beep.
  EXPECT_EQ(host::headless::BellCount(), 2);
  EXPECT_TRUE(fs::is_fifo(work_ / "pipe"));
}

}  // namespace
