// Mailing labels: three across, at columns 3, 29 and 55, each label four
// lines of at most 20 characters, each row of labels six printed lines
// (the four label lines and two empty ones).  The labels run on without
// page ends; one form feed follows the last row.
//
// Label lines:
//   1  EnvelopeNumber
//   2  the first 19 - length(LastName) characters of FirstName, a blank,
//      LastName
//   3  the first 20 characters of Street
//   4  the first 15 - length(Zip) characters of City, ", ", State, a
//      blank, Zip
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "store/account_record.h"

namespace reports {

constexpr size_t kLabelLines = 4;

std::array<std::string, kLabelLines> LabelLines(const store::AccountRecord& account);

}  // namespace reports
