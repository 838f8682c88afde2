// The mailing-label task: labels for an envelope range, in number-index
// order, three to a row.
#include "reports/labels.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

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
constexpr size_t kLabelWidth = 20;

// The labels of up to three accounts side by side; the positions are
// filled in order, so only trailing ones are empty.
using LabelRow = std::array<std::optional<std::array<std::string, kLabelLines>>, kPositions>;

std::string FirstCharacters(const std::string& text, int count) {
  return text.substr(0, static_cast<size_t>(std::max(count, 0)));
}

// The texts of the account of the record, its figures left undecoded: a
// label needs no more.
store::AccountRecord LabelTextsOf(int32_t recordNumber) {
  store::CurrentRecordNumber = recordNumber;
  const store::AccountTextViews texts = store::DecodeAccountTexts(store::ViewAccountRecord(recordNumber));
  store::AccountRecord account;
  std::string* const fields[] = {&account.EnvelopeNumber, &account.LastName, &account.FirstName, &account.Street,
                                 &account.City,           &account.State,    &account.Zip};
  static_assert(std::size(fields) == std::tuple_size_v<store::AccountTextViews>);
  for (size_t i = 0; i < texts.size(); ++i) fields[i]->assign(texts[i]);
  return account;
}

// Fills the row from the account of recordNumber on; recordNumber is left
// on the account after the row.  False once the range has ended.
bool FillRow(LabelRow& row, const std::string& stopKey, int32_t& recordNumber) {
  row = {};
  bool more = true;
  for (size_t p = 0; p < kPositions && more; ++p) {
    row[p] = LabelLines(LabelTextsOf(recordNumber));
    more = NextInRange(stopKey, recordNumber);
  }
  return more;
}

// An empty position prints nothing; a line whose last position is empty
// is ended all the same.
void PrintRow(const LabelRow& labels) {
  for (size_t line = 0; line < kLabelLines; ++line) {
    bool lastLine = line == kLabelLines - 1;
    for (size_t p = 0; p < kPositions; ++p) {
      bool lastPosition = p == kPositions - 1;
      if (!labels[p]) {
        if (lastPosition && !lastLine) StepNewLines(1);
      } else if (lastPosition && !lastLine) {
        StepLineAt(kPositionColumns[p], (*labels[p])[line]);
      } else {
        StepAt(kPositionColumns[p], (*labels[p])[line]);
      }
    }
  }
  StepNewLines(3);
}

}  // namespace

std::array<std::string, kLabelLines> LabelLines(const store::AccountRecord& account) {
  int lastNameLength = static_cast<int>(account.LastName.size());
  int zipLength = static_cast<int>(account.Zip.size());
  return {
      account.EnvelopeNumber,
      FirstCharacters(account.FirstName, 19 - lastNameLength) + " " + account.LastName,
      account.Street.substr(0, kLabelWidth),
      FirstCharacters(account.City, 15 - zipLength) + ", " + account.State + " " + account.Zip,
  };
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
