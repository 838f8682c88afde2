// The report tasks are not built yet: each returns to the menu at once.
#include "reports/reports.h"

namespace reports {

void ShowAnalysis() {}
void PrintAnalysis() {}

}  // namespace reports
