// The printer layer on LPT1 as a file and as a pipe: placement, paging, status codes, the cancel.
#include "reports/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/headless.h"
#include "host/keys.h"
#include "host/printer_device.h"
#include "host/run_time_errors.h"
#include "kit/window.h"
#include "reports/print_task.h"
#include "reports/reports_test_support.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using host::headless::Type;

// Runs the printer layer inside the test process and checks the exact bytes in LPT1, the status
// codes and what Esc does. LPT1 is a regular file, a named pipe, a link or a directory, made
// before the layer is started. Keys are queued ahead of the print call that will take them, since
// that call does not return to the test while it waits for an answer. Afterwards the tests look at
// the output, the keys left over and the snapshots taken while a window stood open.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Each test prints into LPT1 of a fresh directory of its own.
class PrinterTest : public testing::PrintTest {
 protected:
  static void StartAsTheProgram() {
    StartPrinterAsTheProgram();
    // PrintingOn is the flag a cancel clears, so it has to be up before a test can see it fall.
    PrintingOn = true;
  }

  // Within a task: what the layer has collected is written out first.
  static std::string Printed() {
    // Without the flush a regular file could still lack the last characters when it is read.
    host::FlushPrinterDevice();
    return PrintTest::Printed();
  }
};

struct LayoutCase {
  const char* name;
  std::function<void()> print;
  std::string expected;
};

TEST_F(PrinterTest, PlacesEndsAndPagesAsTheLayoutSays) {
  const std::string head29 = std::string(29, 'x');  // leaves the head at column 30
  const LayoutCase cases[] = {
      {"left of the head goes to the next line", [&] { PrintAt(1, head29); PrintAt(10, "A"); },
       head29 + "\r\n" + Blanks(9) + "A"},
      {"at the head prints at once", [&] { PrintAt(1, head29); PrintAt(30, "A"); }, head29 + "A"},
      {"column 0 prints where the head stands", [&] { PrintAt(1, head29); PrintAt(0, "A"); }, head29 + "A"},
      {"PrintLineAt ends the line", [&] { PrintLineAt(3, "A"); PrintAt(3, "B"); },
       Blanks(2) + "A\r\n" + Blanks(2) + "B"},
      {"centred on a fresh line", [] { PrintCentred("CONTRIBUTION ANALYSIS"); },
       Blanks(29) + "CONTRIBUTION ANALYSIS"},
      {"centred after text ends that line first", [] { PrintAt(1, "A"); PrintCentred("CONTRIBUTION ANALYSIS"); },
       "A\r\n" + Blanks(29) + "CONTRIBUTION ANALYSIS"},
      {"centred on 80 columns whatever the width", [] { SetPrintLayout("", 0, 40); PrintCentred("ABCD"); },
       Blanks(37) + "ABC\r\nD"},
      {"a text wider than the line starts at the head", [] { PrintCentred(std::string(90, 'w')); },
       std::string(80, 'w') + "\r\n" + std::string(10, 'w')},
      {"text past the width wraps to column 1", [] { SetPrintLayout("", 0, 10); PrintAt(8, "ABCDEF"); },
       Blanks(7) + "ABC\r\nDEF"},
      {"a column past the width goes to the next line",
       [] { SetPrintLayout("", 0, 10); PrintAt(1, "AB"); PrintAt(11, "C"); },
       "AB\r\n" + Blanks(10) + "\r\nC"},
      {"a form feed is CR FF and leaves both counters at 1",
       [] { SetPrintLayout("", 3, 80); PrintLineAt(5, "A"); FormFeed(); NewLines(3); PrintAt(2, "B"); },
       Blanks(4) + "A\r\n\r\f\r\n\r\n\r\f" + Blanks(1) + "B"},
      {"the 60th line end of a page becomes CR FF", [] { SetPrintLayout("", 60, 80); NewLines(61); },
       [] {
         std::string page;
         for (int i = 0; i < 59; ++i) page += "\r\n";
         return page + "\r\f\r\n";
       }()},
      {"page length 0 never pages", [] { NewLines(255); NewLines(10); },
       [] {
         std::string lines;
         for (int i = 0; i < 265; ++i) lines += "\r\n";
         return lines;
       }()},
      {"an empty line end keeps CR LF", [] { SetPrintLayout("", 0, 80); NewLines(1); }, "\r\n"},
      {"a one-character line end also returns the head",
       [] { SetPrintLayout("\n", 0, 80); PrintAt(1, "AB"); NewLines(1); PrintAt(2, "C"); }, "AB\n C"},
      {"other control characters move no counter", [] { PrintAt(1, "A\tB"); PrintAt(3, "C"); }, "A\tBC"},
      // As the program runs, a text goes to the device in runs: the run ends
      // at the control character.
      {"nor one deep in a long text, as the program runs",
       [] { SetKeyTestInterval(1000); PrintAt(1, "ABCDEFGHIJK\tLMNOPQRST"); PrintAt(22, "C"); },
       "ABCDEFGHIJK\tLMNOPQRST C"},
      {"characters from 30 and above 127 move the head by one, 29 does not",
       [] { SetKeyTestInterval(1000); PrintAt(1, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xFF\x1E\x1F" "ABCDEF\x1DGH"); PrintAt(20, "C"); },
       "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xFF\x1E\x1F" "ABCDEF\x1DGH C"},
      {"ResetPrinter puts the head at column 1", [] { PrintAt(1, "AB"); ResetPrinter(); PrintAt(2, "C"); },
       "AB C"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::ClosePrinterDevice();
    fs::remove("LPT1");
    StartAsTheProgram();
    c.print();
    EXPECT_EQ(Printed(), c.expected);
  }
}

TEST_F(PrinterTest, StatusBytesGiveTheCodesOfTheTable) {
  struct {
    // The rows also fix which condition wins. 0x00 lacks both 0x10 and 0x80 and gives 2, not 3;
    // 0xF8 has both 0x20 and 0x08 and gives 1, not 4. 0xD0 shows that 0x40 changes nothing.
    uint8_t status;
    int code;
  } const cases[] = {{0x90, 0}, {0xB0, 1}, {0x80, 2}, {0x10, 3}, {0x98, 4}, {0xD0, 0}, {0x00, 2}, {0xF8, 1}};
  for (const auto& c : cases) EXPECT_EQ(PrinterStatusCode(c.status), c.code) << int{c.status};
  // The status register of a parallel port as Linux reads it.
  struct {
    // Bit 0x08 has the opposite sense here: 0xD8 has it and gives 0, 0xD0 lacks it and gives 4,
    // whereas in the table above 0x98 has it and gives 4.
    uint8_t port;
    // For USB a clear 0x80 does not mean busy: 0x18 gives 0, while 0x58 on a parallel port gives
    // 3.
    bool usb;
    int code;
  } const ports[] = {
      {0xD8, false, 0},  // not busy, acknowledge idle, selected, no error
      {0xF8, false, 1},  // paper out
      {0xC8, false, 2},  // off line
      {0x58, false, 3},  // busy
      {0xD0, false, 4},  // error line low
      {0x18, true, 0},   // a USB printer has no busy line
      {0x38, true, 1},
  };
  for (const auto& p : ports)
    EXPECT_EQ(PrinterStatusCode(host::FirmwareStatusOf(p.port, p.usb)), p.code) << int{p.port};
}

TEST_F(PrinterTest, ARegularFileIsReadyAndKeepsWhatWasPrintedBefore) {
  { std::ofstream("LPT1") << "earlier run\n"; }
  StartAsTheProgram();
  EXPECT_EQ(PrinterStatus(), 0);
  PrintAt(1, "new");
  // The new text follows the old directly, so starting the printer writes nothing of its own.
  EXPECT_EQ(Printed(), "earlier run\nnew");
}

TEST_F(PrinterTest, OtherKeysAreDroppedAndPrintingGoesOn) {
  StartAsTheProgram();
  Type({'a', host::KeyEnter, 'b'});
  PrintAt(1, "ABCDE");
  EXPECT_EQ(Printed(), "ABCDE");
  EXPECT_EQ(host::headless::PendingKeys(), 0);
  EXPECT_TRUE(PrintingOn);
}

TEST_F(PrinterTest, EscAnsweredYesStopsThePlacementAtOnceAndClearsPrintingOn) {
  StartAsTheProgram();
  PrintAt(1, "AB");
  // Three blanks go out, then Esc and Y during the fourth.
  Type({'x', 'x', 'x', host::KeyEsc});
  // The snapshot is queued like a key, between Esc and Y, so it is taken while the question is on
  // the screen.
  host::headless::TypeSnapshot();
  Type('Y');
  PrintAt(40, "never");
  // The head stood at column 3 and had 37 blanks to go. Each blank took one key; the one that met
  // Esc was not printed.
  EXPECT_EQ(Printed(), "AB" + Blanks(3));
  EXPECT_FALSE(PrintingOn);
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  // The 23 characters fill columns 41 to 63, inside a frame from column 40 to 64. The N at the end
  // is the answer offered.
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 41, 14, 23), "Cancel Printing(Y/N)? N");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 40, 13, 1), "\xDA");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 64, 15, 1), "\xD9");
  EXPECT_EQ(host::headless::SnapshotAttributeAt(0, 41, 14), 0x30);
  EXPECT_EQ(kit::WindowDepth(), 0);
  // The cancel reaches no further than the operation it stopped.
  PrintAt(1, "Z");
  // The head was left at column 6, so column 1 lies to its left and a line end comes first.
  // Printing works although PrintingOn is still false.
  EXPECT_EQ(Printed(), "AB" + Blanks(3) + "\r\nZ");
}

TEST_F(PrinterTest, AsTheProgramRunsTheKeyboardIsAskedAtMostOnceAMillisecond) {
  StartAsTheProgram();
  SetKeyTestInterval(1000);
  Type({'a', 'b', 'c', 'd'});
  PrintAt(1, std::string(200, 'x'));  // the first look takes 'a'
  EXPECT_EQ(host::headless::PendingKeys(), 3);
  PrintAt(1, std::string(200, 'x'));  // within the millisecond: no look
  EXPECT_EQ(host::headless::PendingKeys(), 3);
  ::usleep(2000);
  PrintAt(1, std::string(200, 'x'));  // the clock is read at the 256th character
  // One look takes one key, however many characters go out in the call.
  EXPECT_EQ(host::headless::PendingKeys(), 2);
  EXPECT_TRUE(PrintingOn);
}

TEST_F(PrinterTest, EscAnsweredNoChangesNothing) {
  StartAsTheProgram();
  // The first Esc is answered with N, the second with Enter, which accepts the N on offer. The "x"
  // is dropped.
  Type({'x', host::KeyEsc, 'N', host::KeyEsc, host::KeyEnter});
  PrintLineAt(3, "ABC");
  FormFeed();
  EXPECT_EQ(Printed(), "  ABC\r\n\r\f");
  EXPECT_TRUE(PrintingOn);
}

TEST_F(PrinterTest, APipeWithoutReaderIsNotSelectedUntilAReaderComes) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  StartAsTheProgram();
  EXPECT_EQ(PrinterStatus(), 2);
  // Output waits, looking at the keyboard: Esc and Y are the way out.
  Type({host::KeyEsc, 'Y'});
  PrintAt(1, "lost");
  EXPECT_FALSE(PrintingOn);
  int reader = ::open("LPT1", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(PrinterStatus(), 0);
  PrintAt(1, "seen");
  host::FlushPrinterDevice();  // the end of the task
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer), "seen");
  ::close(reader);
  // The reader went away: not selected again, and nothing kills the program.
  EXPECT_EQ(PrinterStatus(), 2);
}

TEST_F(PrinterTest, AFullPipeIsBusyAndOutputWaitsForIt) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  int reader = ::open("LPT1", O_RDONLY | O_NONBLOCK);
  int filler = ::open("LPT1", O_WRONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(filler, 0);
  StartAsTheProgram();
  EXPECT_EQ(PrinterStatus(), 0);
  std::string block(4096, 'f');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  while (::write(filler, block.data(), 1) > 0) {
  }
  // A full pipe is busy once it has refused a write; the step is kept.
  EXPECT_EQ(PrinterStatus(), 0);
  PrintAt(1, "AB");
  FormFeed();  // a page ended: its bytes are written
  EXPECT_EQ(PrinterStatus(), 3);
  Type({'x', host::KeyEsc, 'Y'});
  PrintAt(1, "CD");
  EXPECT_FALSE(PrintingOn);
  auto drain = [reader] {
    char buffer[4096];
    std::string drained;
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) drained.append(buffer, static_cast<size_t>(n));
    return drained;
  };
  std::string drained = drain();
  // Once there is room, the kept step goes out; the cancelled one never.
  EXPECT_EQ(PrinterStatus(), 0);
  drained += drain();
  EXPECT_EQ(drained.substr(drained.size() - 4), "AB\r\f");
  EXPECT_EQ(drained.find('C'), std::string::npos);
  ::close(filler);
  ::close(reader);
}

TEST_F(PrinterTest, AFailedWriteEndsTheProgramWithTheErrorsNumber) {
  fs::create_symlink("/dev/full", "LPT1");
  StartAsTheProgram();
  try {
    PrintAt(1, "A");
    FormFeed();
    FAIL() << "the program went on";
  } catch (const host::headless::ProgramEnded& end) {
    EXPECT_EQ(end.ExitCode, host::kDiskWriteError);
  }
}

TEST_F(PrinterTest, AnLpt1ThatCannotBeOpenedIsNotSelected) {
  fs::create_directory("LPT1");
  StartAsTheProgram();
  EXPECT_EQ(PrinterStatus(), 2);
  EXPECT_FALSE(PrinterReady());
}

TEST_F(PrinterTest, APrintTaskAsksUntilTheAnswerIsYes) {
  fs::create_directory("LPT1");
  StartAsTheProgram();
  PrintingOn = false;
  Type({'N'});
  host::headless::TypeSnapshot();
  Type({host::KeyEsc, 'Y'});
  EXPECT_FALSE(MakePrinterReady(38, 13));
  EXPECT_TRUE(PrintingOn);
  // N and Esc both lead to a new question, and Y ends the asking: three questions, three bells.
  EXPECT_EQ(host::headless::BellCount(), 3);
  ASSERT_EQ(host::headless::SnapshotCount(), 1);
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 39, 13, 34), "Printer not ready - abort (Y/N)? N");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 38, 12, 1), "\xDA");
  EXPECT_EQ(host::headless::SnapshotTextAt(0, 73, 14, 1), "\xD9");
  EXPECT_EQ(kit::WindowDepth(), 0);
}

TEST_F(PrinterTest, APrintTaskWithAReadyPrinterResetsItAndGoesAhead) {
  StartAsTheProgram();
  PrintAt(1, "AB");
  PrintingOn = false;
  EXPECT_TRUE(MakePrinterReady(42, 14));
  EXPECT_TRUE(PrintingOn);
  EXPECT_EQ(host::headless::BellCount(), 0);
  PrintAt(2, "C");
  // After the reset the head counts as column 1, so column 2 costs one blank. Without it the head
  // would be at column 3 and a line end would come first.
  EXPECT_EQ(Printed(), "AB C");
}

}  // namespace
}  // namespace reports
