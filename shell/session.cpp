// The level of the log-on in force.
#include "shell/session.h"

namespace shell {

bool IsSupervisor = false;
bool RecordsYearUnknown = false;

}  // namespace shell
