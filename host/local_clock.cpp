// Today's date and the time from the host's local clock, for the backends
// that run on a real machine (terminal and console).
#include <ctime>

#include "host/clock.h"
#include "host/core_state.h"

namespace host {

LocalTime Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return core::LocalTimeOf(local);
}

}  // namespace host
