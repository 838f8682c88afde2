// The new year setup: clears the gifts, the gifts and pledges, or every
// account, to begin a new year.
#pragma once

namespace yearend {

void NewYearSetup();

}  // namespace yearend
