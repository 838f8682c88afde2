// The report tasks that are not built yet: each returns to the menu at once.
#include "reports/reports.h"

namespace reports {

void PrintStatements() {}
void PrintLabels() {}

}  // namespace reports
