// The range of envelope numbers that statements and labels are printed
// for: the dialog that asks for it and makes the printer ready, and the
// walk through the number index from its first account to its stop key.
//
// The dialog window stands from column 20, row 7 to column 59, row 14
// (blank frame, shadow): the title on row 8, a line on row 9, the first
// and last numbers in fields at column 54 of rows 10 and 11, the busy text
// on row 12 and the key help on row 14.
//
// The range includes both ends; envelope numbers that no account holds are
// skipped, since the walk follows the number index.  The account of the
// first number is always printed, whatever the last number is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

struct EnvelopeRange {
  int32_t StartRecord = 0;  // the account of the first envelope number
  std::string StopKey;      // the NumberKey of the last envelope number
};

// Asks for the first and last envelope numbers (defaults: the first and
// last keys of the number index, without their leading blanks), refuses
// numbers that no account holds, then shows the busy text, sets PrintingOn
// and makes the printer ready.  True when printing is to go ahead: the
// window is then still up (the caller removes it), the number index stands
// on the start account and the printer has been reset.  False, with the
// window gone, after Esc in the form or Y to "Printer not ready".
bool AskEnvelopeRange(std::string_view title, std::string_view busyText, EnvelopeRange& range);

// Shows the envelope number being printed, on row 12 of the dialog.
void ShowEnvelopeBeingPrinted(std::string_view envelopeNumber);

// NextKey in the number index.  False, with AccessOK false, after the last
// key of the index and at the first key above the stop key.
bool NextInRange(const std::string& stopKey, int32_t& recordNumber);

// Reads an account of the data file into CurrentAccount.
void ReadAccount(int32_t recordNumber);

}  // namespace reports
