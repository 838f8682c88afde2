// The refusals of changes and of Sunday entry.
#include "shell/change_refusal.h"

#include <string>

#include "calendar/calendar.h"
#include "kit/beeps.h"
#include "kit/error_box.h"
#include "shell/session.h"
#include "store/account_files.h"

namespace shell {
namespace {

// Returns true in every case, so that a caller can show the box and report the refusal in one
// return statement.
bool Refuse(const std::string& why) {
  kit::ErrorBeep();
  kit::ErrorBox(why);
  return true;
}

std::string KeptYearText() { return "KEPT YEAR " + std::to_string(calendar::RecordsYear) + " - READ ONLY"; }

}  // namespace

bool ChangeRefused() {
  // Tested first, so a kept year in a read-only directory shows one box, the one naming the year.
  if (store::AccountFilesReadOnly) return Refuse(KeptYearText());
  if (store::DataDirectoryReadOnly) return Refuse(store::kReadOnlyRefusal);
  return false;
}

bool YearUnknownRefused() {
  return RecordsYearUnknown && Refuse(kYearUnknownRefusal);
}

bool EntryRefusedForTheYear() {
  // The first refusal ends the check, and the years are compared only once the records' year is
  // known.
  if (ChangeRefused() || YearUnknownRefused()) return true;
  if (!calendar::RecordsYearIsNotToday()) return false;
  return Refuse("RECORDS OF " + std::to_string(calendar::RecordsYear) + " - NO ENTRY FOR " +
                std::to_string(calendar::TodayYear) + " - SEE SUPERVISOR");
}

}  // namespace shell
