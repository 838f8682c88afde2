// The output steps of a print task: the printer layer's operations, each
// taken only while PrintingOn is set.  Once the user has cancelled, every
// further step of the task is skipped, the closing form feed included.
#pragma once

#include <cstdint>
#include <string_view>

namespace reports {

void StepAt(uint8_t column, std::string_view text);
void StepLineAt(uint8_t column, std::string_view text);
void StepCentred(std::string_view text);
void StepNewLines(int count);
void StepFormFeed();

}  // namespace reports
