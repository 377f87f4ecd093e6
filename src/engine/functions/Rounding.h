#pragma once

// Decimal rounding as ROUND, ROUNDUP and ROUNDDOWN (and PERCENTRANK's
// truncation) do it: on the number's 15-significant-digit decimal form, the
// form the spreadsheet shows, not on its binary value. 1.005 is stored as
// 1.00499999999999989…, yet ROUND(1.005, 2) is 1.01 because the teacher sees
// and means 1.005.

namespace tallowin::engine::functions {

enum class RoundingMode {
  HalfAwayFromZero,  // ROUND: 2.5 -> 3, -2.5 -> -3
  AwayFromZero,      // ROUNDUP: 2.1 -> 3, -2.1 -> -3
  TowardZero,        // ROUNDDOWN: 2.9 -> 2, -2.9 -> -2
};

// `number` rounded to `digits` decimals; negative digits round to tens,
// hundreds, … (ROUND(1234.5678, -2) = 1200). The result may be infinite
// (ROUNDUP near the largest double); callers pass it through numberResult.
double roundDecimal(double number, int digits, RoundingMode mode);

}  // namespace tallowin::engine::functions
