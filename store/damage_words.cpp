// The words of the damage found at log-on (see damage_words.h).
#include "store/damage_words.h"

namespace store {

// Lines are built in a fixed order: lost accounts, a cut-short file, then the way back, which is
// added in every case.
std::vector<std::string> DataGoneLines(const StepFindings& findings) {
  std::vector<std::string> lines;
  if (findings.AccountsGone > 0) {
    // Picks singular or plural: 1 gives "1 account named by the index files is", 3 gives "3
    // accounts named by the index files are".
    const bool one = findings.AccountsGone == 1;
    lines.push_back(std::to_string(findings.AccountsGone) + (one ? " account" : " accounts") +
                    " named by the index files " + (one ? "is" : "are"));
    lines.push_back("gone from the data file TITHORA.DAT.");
  }
  if (findings.DataCutShort) lines.push_back("TITHORA.DAT ends in part of a record: it was cut short.");
  lines.push_back("A backup or a kept year is the way back.");
  return lines;
}

std::string DataGoneSentence(const StepFindings& findings) {
  std::string sentence;
  // The space goes before each line but the first.
  for (const std::string& line : DataGoneLines(findings)) sentence += (sentence.empty() ? "" : " ") + line;
  return sentence;
}

}  // namespace store
