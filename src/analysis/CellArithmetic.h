#pragma once

#include "host/Variant.h"

// Arithmetic on cell values as the add-in's own code does it (not as a
// formula would): the commands subtract and divide the values they read back.
namespace tallowin::analysis {

// A cell's value as a number in the add-in's arithmetic (convert::arithmeticValue).
double numberOf(const host::Variant& value);

// a - b of two cell values.
double subtract(const host::Variant& a, const host::Variant& b);

// a / b of two cell values. Raises the host's division-by-zero error (11)
// when b is 0 and a is not, and its overflow error (6) for 0 / 0.
double divide(const host::Variant& a, const host::Variant& b);

}  // namespace tallowin::analysis
