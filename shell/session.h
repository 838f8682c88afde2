// The level of the log-on in force.
#pragma once

namespace shell {

// Set by every password check: true when the supervisor password was typed.
// It keeps its value until the next log-on.
extern bool IsSupervisor;

}  // namespace shell
