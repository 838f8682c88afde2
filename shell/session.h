// The level of the log-on in force.
#pragma once

namespace shell {

// Set by every password check: true when the supervisor password was typed.
// It keeps its value until the next log-on.
extern bool IsSupervisor;

// Set at each log-on: true while the data directory's year file gives no
// year and the supervisor has not given one; Sunday entry and the new year
// are refused then.
extern bool RecordsYearUnknown;

}  // namespace shell
