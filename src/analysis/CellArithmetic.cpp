#include "analysis/CellArithmetic.h"

#include "frame/Convert.h"

#include <string>

#include "host/Error.h"

namespace tallowin::analysis {

double numberOf(const host::Variant& value) { return convert::arithmeticValue(value); }

double subtract(const host::Variant& a, const host::Variant& b) { return numberOf(a) - numberOf(b); }

double divide(const host::Variant& a, const host::Variant& b) {
  const double dividend = numberOf(a);
  const double divisor = numberOf(b);
  if (divisor == 0) {
    if (dividend == 0) throw host::Error(host::kOverflow, "溢出：0 除以 0 没有结果");
    throw host::Error(host::kDivisionByZero, "除数为零");
  }
  return dividend / divisor;
}

}  // namespace tallowin::analysis
