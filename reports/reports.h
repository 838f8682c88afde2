// The report tasks: the contribution analysis on the screen and on paper,
// statements of contributions and mailing labels.
#pragma once

namespace reports {

void ShowAnalysis();
void PrintAnalysis();
void PrintStatements();
void PrintLabels();

}  // namespace reports
