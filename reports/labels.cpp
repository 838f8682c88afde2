// The mailing-label task: labels for an envelope range, in number-index
// order, three to a row.
#include "reports/labels.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "kit/window.h"
#include "reports/envelope_range.h"
#include "reports/print_steps.h"
#include "reports/print_task.h"
#include "reports/printer.h"
#include "reports/reports.h"
#include "store/account_record.h"
#include "store/current_account.h"
#include "store/indexed_files.h"

namespace reports {
namespace {

constexpr size_t kPositions = 3;
constexpr uint8_t kPositionColumns[kPositions] = {3, 29, 55};
constexpr size_t kRowLineLength = kPositionColumns[kPositions - 1] - 1 + kLabelWidth;
static_assert(kPositionColumns[0] + kLabelWidth <= kPositionColumns[1] &&
              kPositionColumns[1] + kLabelWidth <= kPositionColumns[2]);

// The labels of up to three accounts side by side; the positions are
// filled in order, so only trailing ones are empty.
struct LabelRow {
  std::array<LabelText, kPositions> Labels;
  size_t Filled = 0;
};

std::string_view FirstCharacters(std::string_view text, int count) {
  return text.substr(0, static_cast<size_t>(std::max(count, 0)));
}

// Appends to a line of the label; the texts of an account never overflow
// it.
void AddToLine(LabelText& label, size_t line, std::string_view text) {
  uint8_t& length = label.Length[line];
  assert(text.size() <= kLabelWidth - length);
  text = text.substr(0, kLabelWidth - length);
  std::copy(text.begin(), text.end(), label.Text[line].begin() + length);
  length = static_cast<uint8_t>(length + text.size());
}

// Fills the row from the account of recordNumber on; recordNumber is left
// on the account after the row.  False once the range has ended.  A label
// needs only the texts of its record: its figures stay undecoded.
bool FillRow(LabelRow& row, const std::string& stopKey, int32_t& recordNumber) {
  row.Filled = 0;
  bool more = true;
  while (row.Filled < kPositions && more) {
    store::CurrentRecordNumber = recordNumber;
    row.Labels[row.Filled++] = LabelOf(store::DecodeAccountTexts(store::ViewAccountRecord(recordNumber)));
    more = NextInRange(stopKey, recordNumber);
  }
  return more;
}

// Whether every text of the row is plain (IsPlainText).
bool RowIsPlain(const LabelRow& row) {
  for (size_t p = 0; p < row.Filled; ++p)
    for (size_t line = 0; line < kLabelLines; ++line)
      if (!IsPlainText(LabelLine(row.Labels[p], line))) return false;
  return true;
}

// A line of the row as one text: blanks up to each filled position's
// column, then its text.  The labels never reach the next position, so of
// plain texts this is what placing them one by one prints.
std::string_view RowLine(const LabelRow& row, size_t line, std::array<char, kRowLineLength>& room) {
  size_t length = 0;
  for (size_t p = 0; p < row.Filled; ++p) {
    const size_t column = kPositionColumns[p] - 1u;
    assert(length <= column);
    std::fill(room.begin() + length, room.begin() + column, ' ');
    const std::string_view text = LabelLine(row.Labels[p], line);
    std::copy(text.begin(), text.end(), room.begin() + column);
    length = column + text.size();
  }
  return {room.data(), length};
}

// An empty position prints nothing; a line whose last position is empty
// is ended all the same.  A row of plain texts goes out a line at a time.
void PrintRow(const LabelRow& row) {
  const bool plain = RowIsPlain(row);
  std::array<char, kRowLineLength> room;
  for (size_t line = 0; line < kLabelLines; ++line) {
    bool lastLine = line == kLabelLines - 1;
    if (plain) {
      const std::string_view text = RowLine(row, line, room);
      if (lastLine)
        StepAt(1, text);
      else
        StepLineAt(1, text);
      continue;
    }
    for (size_t p = 0; p < kPositions; ++p) {
      bool lastPosition = p == kPositions - 1;
      if (p >= row.Filled) {
        if (lastPosition && !lastLine) StepNewLines(1);
      } else if (lastPosition && !lastLine) {
        StepLineAt(kPositionColumns[p], LabelLine(row.Labels[p], line));
      } else {
        StepAt(kPositionColumns[p], LabelLine(row.Labels[p], line));
      }
    }
  }
  StepNewLines(3);
}

}  // namespace

std::string_view LabelLine(const LabelText& label, size_t line) {
  return {label.Text[line].data(), label.Length[line]};
}

LabelText LabelOf(const store::AccountTextViews& texts) {
  const auto& [envelopeNumber, lastName, firstName, street, city, state, zip] = texts;
  LabelText label;
  AddToLine(label, 0, envelopeNumber);
  AddToLine(label, 1, FirstCharacters(firstName, 19 - static_cast<int>(lastName.size())));
  AddToLine(label, 1, " ");
  AddToLine(label, 1, lastName);
  AddToLine(label, 2, street.substr(0, kLabelWidth));
  AddToLine(label, 3, FirstCharacters(city, 15 - static_cast<int>(zip.size())));
  AddToLine(label, 3, ", ");
  AddToLine(label, 3, state);
  AddToLine(label, 3, " ");
  AddToLine(label, 3, zip);
  return label;
}

void PrintLabels() {
  if (store::FileRecordCount(store::AccountDataFile) < 2) return;
  SetPrintLayout("", 0, 80);
  EnvelopeRange range;
  if (!AskEnvelopeRange("PRINT MAILING LABELS", "Printing Labels.....", range)) return;
  int32_t recordNumber = range.StartRecord;
  LabelRow row;
  bool more = true;
  do {
    more = FillRow(row, range.StopKey, recordNumber);
    PrintRow(row);
  } while (more && PrintingOn);
  StepFormFeed();
  FinishPrintTask("Mailing labels");
  kit::PopWindow();
}

}  // namespace reports
