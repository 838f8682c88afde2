// The level of the log-on in force.
#include "shell/core/session.h"

namespace shell {

bool IsSupervisor = false;

}  // namespace shell
