#include "shell/session.h"

namespace shell {

bool IsSupervisor = false;

}  // namespace shell
