// The words of the damage found at log-on (see damage_words.h).
#include "store/damage_words.h"

namespace store {

// Turns the counts of a log-on check into lines to show, with singular or plural words by each
// count. DataGoneLines adds lines for each kind of damage present and then the advice, and
// DataGoneSentence joins those same lines with spaces, so new wording in the first reaches the
// second.
std::vector<std::string> DataGoneLines(const StepFindings& findings) {
  std::vector<std::string> lines;
  if (findings.AccountsGone > 0) {
    const bool one = findings.AccountsGone == 1;
    lines.push_back(std::to_string(findings.AccountsGone) + (one ? " account" : " accounts") +
                    " named by the index files " + (one ? "is" : "are"));
    lines.push_back("gone from the data file TITHORA.DAT.");
  }
  if (findings.DataCutShort) lines.push_back("TITHORA.DAT ends in part of a record: it was cut short.");
  if (findings.DamagedRecords > 0) {
    const bool one = findings.DamagedRecords == 1;
    lines.push_back(std::to_string(findings.DamagedRecords) + (one ? " record" : " records") + " of TITHORA.DAT " +
                    (one ? "is" : "are") + " damaged, neither");
    std::string numbers = one ? "an account nor free: record " : "accounts nor free: records ";
    int64_t shown = 0;
    for (int32_t record : findings.FirstDamagedRecords) {
      std::string number = std::to_string(record);
      // The 6 leaves room for ", " before the number and " ..." after it. The plural opening has
      // 27 characters, so of five-digit numbers three fit: the fourth would give 46 + 5 + 6 = 57.
      if (numbers.size() + number.size() + 6 > 56) break;
      numbers += (shown++ == 0 ? "" : ", ") + number;
    }
    // Also false when FirstDamagedRecords holds fewer numbers than DamagedRecords counts.
    const bool all = shown == findings.DamagedRecords;
    lines.push_back(numbers + (all ? "." : " ..."));
  }
  lines.push_back("A backup or a kept year is the way back.");
  return lines;
}

std::vector<std::string> RecordsOffListLines(int64_t count) {
  const bool one = count == 1;
  return {std::to_string(count) + (one ? " record" : " records") + " of TITHORA.DAT, left by a stopped task,",
          std::string(one ? "was neither an account nor" : "were neither accounts nor") + " on the list of free",
          std::string("records: ") + (one ? "it is" : "they are") + " back on that list."};
}

std::string DataGoneSentence(const StepFindings& findings) {
  std::string sentence;
  for (const std::string& line : DataGoneLines(findings)) sentence += (sentence.empty() ? "" : " ") + line;
  return sentence;
}

}  // namespace store
