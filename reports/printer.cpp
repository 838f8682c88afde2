// The printer layer: PutChar and the operations built on it, the status
// codes and the cancel hook.
#include "reports/printer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <string>

#include "host/clock.h"
#include "host/exit.h"
#include "host/keys.h"
#include "host/printer_device.h"
#include "kit/key_help.h"
#include "kit/line_input.h"
#include "reports/queue_job.h"

namespace reports {

bool PrintingOn = false;

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kFormFeed = 12;
constexpr char kDeviceName[] = "LPT1";
// How long output rests between two looks while the printer is not ready,
// so that the wait does not spin.
constexpr int kNotReadyPauseMs = 20;

void DropKey() { host::ReadKey(); }
void OpenDevice(const std::string& devicePath, bool queueMayServe);

uint8_t PrintColumn = 1;
uint8_t PrintLine = 1;
uint8_t PageLength = 60;
uint8_t LineWidth = 80;
std::string LineEnd = "\r\n";
// The character of a line end of one character, as unsigned; -1 for one of
// two.
int SingleLineEnd = -1;
bool PrintAbort = false;
KeyHookProc KeyHook = DropKey;

using KeyTestClock = std::chrono::steady_clock;
constexpr int kCharactersBetweenClockReads = 256;
constexpr int kDefaultKeyTestIntervalUs = 1000;

KeyTestClock::duration KeyTestInterval = std::chrono::microseconds(kDefaultKeyTestIntervalUs);
KeyTestClock::time_point LastKeyTest;
int CharactersSinceClockRead = kCharactersBetweenClockReads;

bool KeyTestDue() {
  if (KeyTestInterval.count() == 0) return true;
  if (++CharactersSinceClockRead < kCharactersBetweenClockReads) return false;
  CharactersSinceClockRead = 0;
  const KeyTestClock::time_point now = KeyTestClock::now();
  if (now - LastKeyTest < KeyTestInterval) return false;
  LastKeyTest = now;
  return true;
}

// Characters that have passed their tests on a device that is ready until
// it is written, in order, handed to the device together: before any
// other byte, before the key hook and at the end of each operation.
std::string Run;
bool DeviceAlwaysReady = false;

void SendRun() {
  if (Run.empty()) return;
  host::SendPrinterBytes(Run);
  Run.clear();
}

// A character that moves the column by one and nothing else.
bool IsPlainCharacter(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c >= 30 && c != SingleLineEnd;
}

// How many characters at the start of the text are plain.  With a line
// end of two characters, eight at a time: a byte below 30 sets the top bit
// of its byte in (x - 30 in every byte) & ~x, and the lowest byte so
// marked is the first below 30 (a borrow only reaches the bytes after one
// that is).
size_t PlainPrefixLength(std::string_view text) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kThirties = 0x1E1E1E1E1E1E1E1Eu;
    constexpr uint64_t kTopBits = 0x8080808080808080u;
    if (SingleLineEnd < 0) {
      for (; i + sizeof(uint64_t) <= text.size(); i += sizeof(uint64_t)) {
        uint64_t x;
        std::memcpy(&x, text.data() + i, sizeof x);
        if (const uint64_t below = (x - kThirties) & ~x & kTopBits; below != 0)
          return i + static_cast<size_t>(std::countr_zero(below)) / 8;
      }
    }
  }
  while (i < text.size() && IsPlainCharacter(text[i])) ++i;
  return i;
}

void SetLineEnd(std::string_view lineEnd) {
  LineEnd = lineEnd;
  SingleLineEnd = LineEnd.size() == 1 ? static_cast<unsigned char>(LineEnd[0]) : -1;
}

void LookAtKeyboard() {
  if (!host::KeyPressed()) return;
  SendRun();
  host::FlushPrinterDevice();  // what went before is on paper while the hook asks
  KeyHook();
  DeviceAlwaysReady = host::PrinterReadyUntilWritten();
}

// Steps 3 and 4 of every character: the printer's status, waiting (and
// looking at the keyboard each time) while it is not ready.  False: the
// character is dropped.
bool WaitUntilReady() {
  for (;;) {
    if (PrintAbort) return false;
    if (PrinterStatus() == 0) return true;
    if (!host::WaitForPrinterRoom(kNotReadyPauseMs)) host::Sleep(kNotReadyPauseMs);
    LookAtKeyboard();
  }
}

void PutChar(char ch) {
  if (PrintAbort) return;
  const bool lookAtKeyboard = KeyTestDue();
  // On a device ready until written, with no key test due, the status
  // test can only pass: the character joins the run untested.
  const bool tested = lookAtKeyboard || !DeviceAlwaysReady;
  if (tested) {
    SendRun();
    if (lookAtKeyboard) LookAtKeyboard();
    if (!WaitUntilReady()) return;
  }
  const auto send = [tested](uint8_t byte) {
    if (tested)
      host::SendPrinterByte(byte);
    else
      Run.push_back(static_cast<char>(byte));
  };
  const auto c = static_cast<unsigned char>(ch);
  if (c == SingleLineEnd) {
    PrintColumn = 1;
    if (PageLength > 0) ++PrintLine;
  } else if (ch == kLineFeed) {
    if (PageLength > 0) ++PrintLine;
  } else if (ch == kCarriageReturn) {
    PrintColumn = 1;
  } else if (ch == kFormFeed) {
    send(kCarriageReturn);
    PrintColumn = 1;
    PrintLine = 1;
  } else if (c >= 30) {
    ++PrintColumn;
  }
  send(c);
}

void EndLine() {
  if (PrintAbort) return;
  if (PageLength != 0 && PrintLine >= PageLength) {
    PutChar(kFormFeed);
  } else {
    for (char ch : LineEnd) PutChar(ch);
  }
}

// How many of the next wanted characters PutChar would take one by one
// without a test, were they plain: on a device ready until written, with
// no key test due, as many as the line has room for.
size_t PlainRoom(size_t wanted) {
  if (!DeviceAlwaysReady || PrintAbort || KeyTestInterval.count() == 0 || PrintColumn > LineWidth) return 0;
  const int beforeKeyTest = kCharactersBetweenClockReads - 1 - CharactersSinceClockRead;
  if (beforeKeyTest <= 0) return 0;
  return std::min({wanted, static_cast<size_t>(LineWidth - PrintColumn + 1), static_cast<size_t>(beforeKeyTest)});
}

// Plain characters within PlainRoom, taken together.
void TakePlain(std::string_view plain) {
  Run.append(plain);
  PrintColumn = static_cast<uint8_t>(PrintColumn + plain.size());
  CharactersSinceClockRead += static_cast<int>(plain.size());
}

// The plain characters at the start of text that PutChar would take one
// by one without a test, taken together; how many.
size_t PutPlainRun(std::string_view text) {
  const size_t room = PlainRoom(text.size());
  const size_t count = PlainPrefixLength(text.substr(0, room));
  TakePlain(text.substr(0, count));
  return count;
}

// Blanks up to the column, together where PutChar would take them so.
void PutBlanksTo(int column) {
  static const std::string kBlanks(255, ' ');
  while (PrintColumn < column && !PrintAbort) {
    const size_t room = PlainRoom(static_cast<size_t>(column - PrintColumn));
    if (room == 0)
      PutChar(' ');
    else
      TakePlain(std::string_view(kBlanks).substr(0, room));
  }
}

void PlaceText(int column, std::string_view text) {
  if (PrintAbort) return;
  if (column > 0 && (column > LineWidth || PrintColumn > column)) EndLine();
  PutBlanksTo(column);
  for (size_t i = 0; i < text.size();) {
    if (PrintColumn > LineWidth) EndLine();
    const size_t taken = PutPlainRun(text.substr(i));
    if (taken > 0) {
      i += taken;
      continue;
    }
    PutChar(text[i++]);
  }
}

// The end of every public operation: the cancel reaches no further, and
// a pipe or a device is given what was printed.
void EndOperation() {
  PrintAbort = false;
  SendRun();
  host::EndPrinterStep();
}

// The start of every public operation.
void BeginOperation() { DeviceAlwaysReady = host::PrinterReadyUntilWritten(); }

}  // namespace

bool IsPlainText(std::string_view text) { return PlainPrefixLength(text) == text.size(); }

int PrinterStatusCode(uint8_t statusByte) {
  if ((statusByte & 0xB8) == 0x90) return 0;
  if ((statusByte & 0x20) != 0) return 1;
  if ((statusByte & 0x10) == 0) return 2;
  if ((statusByte & 0x80) == 0) return 3;
  return 4;  // what is left: bit 3 set
}

void OpenPrinter() { OpenDevice(kDeviceName, true); }

void OpenPrinterAt(const std::string& devicePath) { OpenDevice(devicePath, false); }

bool KeepPrinting() {
  if (host::KeyPressed()) KeyHook();
  return PrintingOn;
}

void DropTypedKeys() {
  while (!host::EndedBySignal() && host::KeyPressed()) host::ReadKey();
}

namespace {

void OpenDevice(const std::string& devicePath, bool queueMayServe) {
  host::OpenPrinterDevice(devicePath, queueMayServe);
  PrintColumn = 1;
  PrintLine = 1;
  PageLength = 60;
  LineWidth = 80;
  SetLineEnd("\r\n");
  PrintAbort = false;
  KeyHook = DropKey;
  SetKeyTestInterval(kDefaultKeyTestIntervalUs);
}

}  // namespace

void SetKeyHook(KeyHookProc hook) { KeyHook = hook; }

void SetKeyTestInterval(int microseconds) {
  KeyTestInterval = std::chrono::microseconds(microseconds);
  LastKeyTest = {};
  CharactersSinceClockRead = kCharactersBetweenClockReads;
}

void SetPrintLayout(std::string_view lineEnd, uint8_t pageLength, uint8_t width) {
  PageLength = pageLength;
  LineWidth = width;
  if (!lineEnd.empty()) SetLineEnd(lineEnd.substr(0, 2));
}

int PrinterStatus() { return PrinterStatusCode(host::PrinterStatusByte()); }

bool PrinterReady() { return PrinterStatus() == 0; }

void ResetPrinter() {
  host::ResetPrinterDevice();
  PrintColumn = 1;
  PrintLine = 1;
}

void PrintAt(uint8_t column, std::string_view text) {
  BeginOperation();
  PlaceText(column, text.substr(0, 255));
  EndOperation();
}

void PrintLineAt(uint8_t column, std::string_view text) {
  BeginOperation();
  PlaceText(column, text.substr(0, 255));
  EndLine();
  EndOperation();
}

void PrintCentred(std::string_view text) {
  BeginOperation();
  text = text.substr(0, 255);
  if (PrintColumn > 1) EndLine();
  // A text wider than the line starts where the head stands.
  PlaceText(std::max(0, 40 - static_cast<int>(text.size()) / 2), text);
  EndOperation();
}

void NewLines(int count) {
  BeginOperation();
  for (int i = 0; i < count; ++i) EndLine();
  EndOperation();
}

void FormFeed() {
  BeginOperation();
  PutChar(kFormFeed);
  EndOperation();
}

void AbortPrinting() { PrintAbort = true; }

void EndPrintTask(std::string_view jobTitle, bool cancelled) {
  if (host::PrinterIsQueue()) {
    EndQueueJob(jobTitle, cancelled);
  } else {
    host::FlushPrinterDevice();
    // A pipe or a device that kept bytes takes them before the task ends;
    // the wait looks at the keyboard, as every character's does.
    if (!cancelled) WaitUntilReady();
  }
  PrintAbort = false;
  DropTypedKeys();
}

constexpr kit::KeyHelp kPrintingKeys[] = {{"Esc", "Ask whether to cancel printing"}};
constexpr kit::HelpPage kPrintingPage = {"Printing", kPrintingKeys};
constexpr kit::KeyHelp kCancelKeys[] = {
    {"Y", "Cancel: printing stops here"},
    {"N Enter Esc", "Go on printing"},
};

void CancelPrintingHook() {
  int key = host::ReadKey();
  if (key == host::KeyF1) kit::ShowKeyHelp(kPrintingPage);
  if (key != host::KeyEsc) return;
  char answer = 'N';
  kit::ReadYesNo({40, 14, "Cancel Printing(Y/N)? ", 1, kit::Frame::Single, kCancelKeys}, answer);
  if (answer == 'Y') {
    AbortPrinting();
    PrintingOn = false;
  }
}

}  // namespace reports
