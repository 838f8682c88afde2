// The weekly entry of contributions, envelope by envelope.
#pragma once

namespace contributions {

void EnterContributions();

}  // namespace contributions
