// Output steps that stop once the printing has been cancelled.
#include "reports/print_steps.h"

#include "reports/printer.h"

namespace reports {

void StepAt(uint8_t column, std::string_view text) {
  if (PrintingOn) PrintAt(column, text);
}

void StepLineAt(uint8_t column, std::string_view text) {
  if (PrintingOn) PrintLineAt(column, text);
}

void StepCentred(std::string_view text) {
  if (PrintingOn) PrintCentred(text);
}

void StepNewLines(int count) {
  if (PrintingOn) NewLines(count);
}

void StepFormFeed() {
  if (PrintingOn) FormFeed();
}

}  // namespace reports
