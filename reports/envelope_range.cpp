// The envelope range dialog of the statements and the labels, and the walk
// of the number index through the range.
#include "reports/envelope_range.h"

#include "host/keys.h"
#include "kit/beeps.h"
#include "kit/form.h"
#include "kit/text.h"
#include "kit/wait.h"
#include "kit/window.h"
#include "reports/print_task.h"
#include "shell/color_scheme.h"
#include "store/account_record.h"
#include "store/current_account.h"
#include "store/indexed_files.h"

namespace reports {
namespace {

constexpr int kLeft = 20, kTop = 7, kRight = 59, kBottom = 14;
constexpr int kTitleRow = 8;
constexpr int kLineRow = 9;
constexpr int kLabelColumn = 22;
constexpr int kFirstRow = 10;
constexpr int kLastRow = 11;
constexpr int kNumberColumn = 54;
constexpr int kBusyRow = 12;
constexpr int kEnvelopeColumn = 39;
constexpr int kHelpColumn = 27;
constexpr int kHelpRow = 14;
constexpr int kFormMessageRow = 13;
constexpr int kNotReadyColumn = 42, kNotReadyRow = 14;
constexpr int kNoticeMilliseconds = 5000;

constexpr std::string_view kInvalidStop = "    INVALID STOP NUMBER    ";
constexpr std::string_view kInvalidStart = "   INVALID START NUMBER    ";

uint8_t TextAttr() { return kit::Attr(shell::ColorScheme.TextColor, shell::ColorScheme.WindowColor); }

void WriteWindowText(int column, int row, std::string_view text) { kit::WriteText(column, row, text, TextAttr()); }

constexpr kit::KeyHelp kRangeKeys[] = {
    {"F10", "Start printing the envelope numbers from the first to the last"},
    {"Esc", "Back to the menu"},
};

void DrawRangeWindow(std::string_view title) {
  uint8_t frame = kit::Attr(shell::ColorScheme.FrameColor, shell::ColorScheme.WindowColor);
  kit::PushWindow({kLeft, kTop, kRight, kBottom, kit::Frame::Blank, frame, TextAttr(), true});
  kit::HorizontalLine(kTop, kLeft, kRight, frame, kit::kUpperHalfBlockChar);
  kit::WriteCentredBetween(kLeft, kRight, kTitleRow, title, TextAttr());
  kit::HorizontalLine(kLineRow, kLeft, kRight, TextAttr());
  WriteWindowText(kLabelColumn, kFirstRow, "First Envelope Number to Print:");
  WriteWindowText(kLabelColumn, kLastRow, "Last Envelope Number to Print:");
  WriteWindowText(kHelpColumn, kHelpRow, "Press F10 To Start Printing");
}

std::string WithoutLeadingBlanks(const std::string& key) {
  size_t first = key.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : key.substr(first);
}

// The first and the last key of the number index; both empty when the
// index is empty.
void DefaultNumbers(std::string& first, std::string& last) {
  std::string key;
  store::ResetIndexPosition(store::NumberIndex);
  store::NextKey(store::NumberIndex, store::CurrentRecordNumber, key);
  first = WithoutLeadingBlanks(key);
  key.clear();
  store::ResetIndexPosition(store::NumberIndex);
  store::PrevKey(store::NumberIndex, store::CurrentRecordNumber, key);
  last = WithoutLeadingBlanks(key);
}

// The error beep and a notice over the key help, for five seconds or
// until a key; then what it covered again.
void ShowInvalidNumber(std::string_view text) {
  kit::ErrorBeep();
  int right = kHelpColumn + static_cast<int>(text.size()) - 1;
  kit::PushArea(kHelpColumn, kHelpRow, right, kHelpRow);
  WriteWindowText(kHelpColumn, kHelpRow, text);
  kit::TimedWait(kNoticeMilliseconds);
  kit::PopWindow();
}

// FindKey of an envelope number's key; its record number when held.
bool FindNumber(const std::string& number, int32_t& recordNumber, std::string& key) {
  key = store::MakeKey(number, store::kNumberKeyKind);
  store::FindKey(store::NumberIndex, recordNumber, key);
  return store::AccessOK;
}

// Both numbers checked, the stop number first, each with its notice; the
// index left on the start account when both are held.
bool NumbersHeld(const std::string& first, const std::string& last, EnvelopeRange& range) {
  int32_t stopRecord = 0;
  bool stopHeld = FindNumber(last, stopRecord, range.StopKey);
  if (!stopHeld) ShowInvalidNumber(kInvalidStop);
  std::string startKey;
  bool startHeld = FindNumber(first, range.StartRecord, startKey);
  if (!startHeld) ShowInvalidNumber(kInvalidStart);
  return stopHeld && startHeld;
}

}  // namespace

bool AskEnvelopeRange(std::string_view title, std::string_view busyText, EnvelopeRange& range) {
  DrawRangeWindow(title);
  std::string first, last;
  DefaultNumbers(first, last);
  kit::Form form;
  form.CurrentFieldAttr = kit::Attr(shell::ColorScheme.HighlightText, shell::ColorScheme.WindowColor);
  form.OtherFieldAttr = TextAttr();
  form.MessageRow = kFormMessageRow;
  form.MessageAttr = TextAttr();
  form.HelpTitle = title;
  form.Help = kRangeKeys;
  kit::AddTextField(form, kNumberColumn, kFirstRow, first, "!!!!");
  kit::AddTextField(form, kNumberColumn, kLastRow, last, "!!!!");
  do {
    if (kit::RunForm(form) != host::KeyF10) {
      kit::PopWindow();
      return false;
    }
  } while (!NumbersHeld(first, last, range));
  kit::HideCursor();
  WriteWindowText(kNumberColumn, kFirstRow, kit::PadRight(first, store::kEnvelopeNumberRoom));
  WriteWindowText(kNumberColumn, kLastRow, kit::PadRight(last, store::kEnvelopeNumberRoom));
  WriteWindowText(kLabelColumn, kBusyRow, busyText);
  WriteWindowText(kHelpColumn, kHelpRow, "Press Esc to Halt Printing ");
  if (!MakePrinterReady(kNotReadyColumn, kNotReadyRow)) {
    kit::PopWindow();
    return false;
  }
  return true;
}

void ShowEnvelopeBeingPrinted(std::string_view envelopeNumber) {
  // Padded, so that a shorter number leaves nothing of the one before.
  WriteWindowText(kEnvelopeColumn, kBusyRow, kit::PadRight(envelopeNumber, store::kEnvelopeNumberRoom));
}

bool NextInRange(const std::string& stopKey, int32_t& recordNumber) {
  std::string key;
  store::NextKey(store::NumberIndex, recordNumber, key);
  if (store::AccessOK && key > stopKey) store::AccessOK = false;
  return store::AccessOK;
}

void ReadAccount(int32_t recordNumber) {
  store::CurrentRecordNumber = recordNumber;
  store::ReadCurrentAccount();
}

}  // namespace reports
