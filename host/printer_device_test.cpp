// The printer device on a named pipe (a reader that goes away, a pipe that
// is full) and on a regular file that cannot take what is written.
#include "host/printer_device.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless.h"
#include "host/run_time_errors.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class PrinterDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    std::string pattern = (fs::temp_directory_path() / "printer-device-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    pipe_ = (directory_ / "LPT1").string();
    ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
  }
  void TearDown() override {
    ClosePrinterDevice();
    fs::remove_all(directory_);
  }

  std::string ReadAll(int reader) {
    std::string text;
    char buffer[64];
    ssize_t count;
    while ((count = ::read(reader, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
    return text;
  }

  fs::path directory_;
  std::string pipe_;
};

TEST_F(PrinterDeviceTest, AByteThatMetAVanishedReaderWaitsForTheNextOne) {
  int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OpenPrinterDevice(pipe_, false);
  ASSERT_EQ(PrinterStatusByte(), kPrinterReadyStatus);
  SendPrinterByte('a');
  EndPrinterStep();
  EXPECT_EQ(ReadAll(reader), "");  // gathered: no page has ended
  FlushPrinterDevice();
  EXPECT_EQ(ReadAll(reader), "a");
  ::close(reader);
  SendPrinterByte('b');
  FlushPrinterDevice();  // EPIPE: kept, and the process lives on
  EXPECT_EQ(PrinterStatusByte(), kPrinterNotSelectedStatus);
  reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(PrinterStatusByte(), kPrinterReadyStatus);
  SendPrinterByte('c');
  FlushPrinterDevice();
  EXPECT_EQ(ReadAll(reader), "bc");
  ::close(reader);
}

// The steps of a pipe are gathered into one write of a page or of 4 KB,
// whichever comes first.
TEST_F(PrinterDeviceTest, APipeIsWrittenAPageOrFourKilobytesAtATime) {
  int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OpenPrinterDevice(pipe_, false);
  SendPrinterBytes("line\r\n");
  EndPrinterStep();
  EXPECT_EQ(ReadAll(reader), "");
  SendPrinterBytes("end\r\f");
  EndPrinterStep();
  EXPECT_EQ(ReadAll(reader), "line\r\nend\r\f");
  const std::string step(1000, 'x');
  for (int i = 0; i < 4; ++i) {
    SendPrinterBytes(step);
    EndPrinterStep();
    EXPECT_EQ(ReadAll(reader), "") << i;
  }
  SendPrinterBytes(step);
  EndPrinterStep();
  EXPECT_EQ(ReadAll(reader), std::string(5000, 'x'));
  ::close(reader);
}

TEST_F(PrinterDeviceTest, AFullPipeKeepsTheByteAndIsBusyUntilItHasGone) {
  int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OpenPrinterDevice(pipe_, false);
  std::string sent;
  // Busy only once a write has taken nothing.
  while (PrinterStatusByte() == kPrinterReadyStatus) {
    SendPrinterByte('x');
    SendPrinterByte('y');
    EndPrinterStep();
    sent += "xy";
  }
  EXPECT_EQ(PrinterStatusByte(), kPrinterBusyStatus);
  // Emptying the pipe makes it ready, and the kept byte arrives in order.
  std::string received = ReadAll(reader);
  EXPECT_TRUE(WaitForPrinterRoom(0));
  EXPECT_EQ(PrinterStatusByte(), kPrinterReadyStatus);
  EXPECT_FALSE(WaitForPrinterRoom(1000));  // nothing kept: nothing to wait for
  received += ReadAll(reader);
  EXPECT_EQ(received, sent);
  ::close(reader);
}

// A file past the file-size limit (EFBIG, as on a full disk) ends the
// program with the disk write error when the collected bytes are written.
TEST_F(PrinterDeviceTest, AFileThatCannotTakeTheBytesEndsTheProgramWith101) {
  const std::string file = (directory_ / "LPT1.TXT").string();
  OpenPrinterDevice(file, false);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 100;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 300; ++i) SendPrinterByte('x');
  int exitCode = -1;
  try {
    FlushPrinterDevice();
  } catch (const headless::ProgramEnded& ended) {
    exitCode = ended.ExitCode;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(exitCode, kDiskWriteError);
  EXPECT_EQ(fs::file_size(file), 100u);
}

}  // namespace
}  // namespace host
