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
#include <cstdint>
#include <string_view>

#include "store/account_record.h"

namespace reports {

constexpr size_t kLabelLines = 4;
constexpr size_t kLabelWidth = 20;

// A label's lines in room of their own: the task makes one for every
// account of its range, and allocates no text for it.
struct LabelText {
  std::array<std::array<char, kLabelWidth>, kLabelLines> Text{};
  std::array<uint8_t, kLabelLines> Length{};
};

std::string_view LabelLine(const LabelText& label, size_t line);

// The label of the texts of an account (store::DecodeAccountTexts).
LabelText LabelOf(const store::AccountTextViews& texts);

}  // namespace reports
