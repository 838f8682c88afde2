// The headless backend: a display in memory, keys from a script, a clock the
// test sets.
#include "host/headless.h"

#include <ctime>
#include <deque>
#include <vector>

#include "host/backend.h"
#include "host/core_state.h"
#include "host/keys.h"
#include "host/platform.h"
#include "host/screen.h"
#include "host/speaker.h"

namespace host {
namespace {

// A script entry of this value is a snapshot, not a key.
constexpr int kSnapshotMarker = -1;
// And of this one, a mouse button going down.
constexpr int kButtonDownMarker = -2;
// And of this one, a click of the left button at a position: the entry
// after it holds the position (ClickCode), and the left button follows.
constexpr int kClickMarker = -3;

struct BufferedKey {
  int Key;
  ClickPosition At;
};

int ClickCode(int column, int row) { return row * 1000 + column; }
ClickPosition ClickAt(int code) { return {code % 1000, code / 1000}; }

std::deque<int> script;
std::vector<host::ScreenImage> snapshots;
std::deque<BufferedKey> keyboardBuffer;
bool buttonDown = false;  // since keys were last discarded
int bells = 0;
int flushes = 0;
host::ScreenImage shown;  // what the terminal would show: the display at the last flush
long elapsedMs = 0;
long idleMs = 0;
LocalTime clockStart;
bool colorDisplay = true;

// A program that pauses this long without a key while the script is empty
// is waiting for a key that will never come.
constexpr long kIdleLimitMs = 6L * 60 * 60 * 1000;

// The program looks at the keyboard (lookingForKey) or pauses.  A snapshot
// waits until the program looks for a key, so it shows what the program
// shows while it waits.
void TakeOneScriptedKey(bool lookingForKey = true) {
  if (!keyboardBuffer.empty()) return;
  if (!lookingForKey && !script.empty() && script.front() == kSnapshotMarker) return;
  while (!script.empty() && script.front() == kSnapshotMarker) {
    snapshots.push_back(Display());
    script.pop_front();
  }
  if (!script.empty() && script.front() == kButtonDownMarker) {
    buttonDown = true;
    script.pop_front();
    idleMs = 0;
    return;
  }
  ClickPosition at;
  if (!script.empty() && script.front() == kClickMarker) {
    script.pop_front();
    at = ClickAt(script.front());
    script.pop_front();
  }
  if (!script.empty()) {
    keyboardBuffer.push_back({script.front(), at});
    script.pop_front();
    idleMs = 0;
  }
}

std::string ImageTextAt(const ScreenImage& image, int column, int row, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= ScreenColumns; ++c)
    text.push_back(static_cast<char>(image[static_cast<size_t>((row - 1) * ScreenColumns + c - 1)].Character));
  return text;
}

LocalTime AddMilliseconds(const LocalTime& start, long ms) {
  std::tm tm{};
  tm.tm_year = start.Year - 1900;
  tm.tm_mon = start.Month - 1;
  tm.tm_mday = start.Day;
  tm.tm_hour = start.Hour;
  tm.tm_min = start.Minute;
  tm.tm_sec = start.Second + static_cast<int>(ms / 1000);
  tm.tm_isdst = 0;
  timegm(&tm);
  return core::LocalTimeOf(tm);
}

}  // namespace

void StartPlatform() { core::ResetState(colorDisplay, 0x07); }

bool KeyPressed() {
  TakeOneScriptedKey();
  return !keyboardBuffer.empty();
}

bool KeyOrButtonPressed() {
  TakeOneScriptedKey();
  return !keyboardBuffer.empty() || buttonDown;
}

int ReadKey() {
  // A button gone down is no key.
  do TakeOneScriptedKey();
  while (keyboardBuffer.empty() && !script.empty());
  if (keyboardBuffer.empty()) throw headless::ScriptExhausted();
  BufferedKey key = keyboardBuffer.front();
  keyboardBuffer.pop_front();
  core::SetLastClickPosition(key.At);
  return key.Key;
}

void DiscardKeys() {
  keyboardBuffer.clear();
  buttonDown = false;
}

LocalTime Now() { return AddMilliseconds(clockStart, elapsedMs); }

void Sleep(int milliseconds) {
  elapsedMs += milliseconds;
  if (script.empty() && keyboardBuffer.empty()) {
    idleMs += milliseconds;
    if (idleMs > kIdleLimitMs) throw headless::ScriptExhausted();
  }
  TakeOneScriptedKey(false);
}

void Flush() {
  ++flushes;
  shown = Display();
  core::FlushDone();
}

void Bell() { ++bells; }

void Tone(int /*hertz*/, int milliseconds) {
  Bell();
  Sleep(milliseconds);
}

namespace backend {
void StopPlatform() {}
void TerminateProcess(int exitCode) { throw headless::ProgramEnded{exitCode}; }
}  // namespace backend

namespace headless {

void Reset(bool isColor) {
  colorDisplay = isColor;
  script.clear();
  snapshots.clear();
  keyboardBuffer.clear();
  buttonDown = false;
  bells = 0;
  flushes = 0;
  shown = host::ScreenImage{};
  elapsedMs = 0;
  idleMs = 0;
  clockStart = LocalTime{2026, 12, 22, 10, 0, 0, 2};
  core::ResetState(isColor, 0x07);
  core::ClearEndMessage();
  core::SetLastClickPosition({});
}

void SetClock(const LocalTime& time) {
  clockStart = AddMilliseconds(time, 0);  // fills in the weekday
  elapsedMs = 0;
}

long ElapsedMilliseconds() { return elapsedMs; }

void Type(std::initializer_list<int> keys) {
  for (int k : keys) script.push_back(k);
}
void Type(int key) { script.push_back(key); }
void TypeText(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    script.push_back(code >= 128 ? PcCharacterKey(code) : code);
  }
}
void TypeAhead(std::initializer_list<int> keys) {
  for (int k : keys) keyboardBuffer.push_back({k, {}});
}
void TypeSnapshot() { script.push_back(kSnapshotMarker); }
void TypeButtonDown() { script.push_back(kButtonDownMarker); }
void TypeClick(int column, int row) {
  script.insert(script.end(), {kClickMarker, ClickCode(column, row), KeyLeftButton});
}
int SnapshotCount() { return static_cast<int>(snapshots.size()); }
const host::ScreenImage& Snapshot(int i) { return snapshots.at(static_cast<size_t>(i)); }
std::string SnapshotTextAt(int i, int column, int row, int length) {
  return ImageTextAt(Snapshot(i), column, row, length);
}
int SnapshotAttributeAt(int i, int column, int row) {
  return Snapshot(i)[static_cast<size_t>((row - 1) * ScreenColumns + column - 1)].Attribute;
}

int PendingKeys() { return static_cast<int>(script.size() + keyboardBuffer.size()); }
int BellCount() { return bells; }
int FlushCount() { return flushes; }
std::string ShownTextAt(int column, int row, int length) { return ImageTextAt(shown, column, row, length); }

std::string TextAt(int column, int row, int length) { return ImageTextAt(Display(), column, row, length); }
std::string RowText(int row) { return TextAt(1, row, ScreenColumns); }
int AttributeAt(int column, int row) { return CellAt(column, row).Attribute; }

}  // namespace headless
}  // namespace host
