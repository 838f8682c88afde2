// Amount texts: the one conversion of a typed amount into a number, and the
// way an amount is shown in an entry field.  Every screen that turns typed
// text into money goes through ParseAmount, so that all of them accept and
// refuse the same texts.
//
// An amount is held as a double and stored in the files as a Real6, whose
// largest magnitude is about 1.7e38; ParseAmount refuses anything beyond.
// Conversions never depend on the locale.
#pragma once

#include <string>
#include <string_view>

namespace figures {

// Magnitudes from here on do not fit a Real6.
constexpr double kReal6Limit = 1.7e38;

// Reads an amount text.  True, with the value, when the text is a number:
//   - the empty text is 0;
//   - a text beginning with "." gets a "0" in front, one beginning with "-."
//     gets a "0" after the minus ("-.5" is -0.5);
//   - one final "." is removed ("5." is 5);
//   - what remains must be, as a whole, an optional minus, digits, optionally
//     a point and digits, optionally "E" or "e", an optional sign and digits
//     ("1E2" is 100); "1-2", "1.2.3", "-", "E" and "1E" are refused;
//   - the value must be finite with a magnitude below kReal6Limit.
// A minus zero is returned as 0.  On false the value is left unchanged.
bool ParseAmount(std::string_view text, double& value);

// The text of an amount in an entry field of a width: as many decimals as
// the width allows (at most 10, and no more than 11 significant digits, the
// precision a Real6 carries), then no trailing zeros after the point and no
// trailing point: 25 gives "25", 12.50 gives "12.5", -3.25 gives "-3.25".
// 0 gives "" when blankWhenZero, else "0".  A magnitude too large for the
// width is shown with an exponent ("1.5E+20").
std::string FieldAmountText(double value, int width, bool blankWhenZero);

// An amount in fixed point with exactly two decimals, as the reports and
// the export show money: no digit grouping, a leading minus when negative
// (12.5 gives "12.50", -3 gives "-3.00", 0 gives "0.00").  Halves round away
// from zero, the way a treasurer rounds (0.125 gives "0.13", -0.125 gives
// "-0.13"), judged on the figure to the 12 significant digits a Real6
// carries, so that 1.005 gives "1.01" although its binary value lies just
// below.  A figure that rounds to zero is "0.00", never "-0.00".
std::string TwoDecimalText(double value);

// A bound of a range as the range messages show it: a whole number without
// a point ("0", "10000"), any other number as FieldAmountText shows it.
std::string RangeBoundText(double bound);

}  // namespace figures
