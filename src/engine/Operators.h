#pragma once

// The formula language's operators on single values, shared by the
// evaluator's scalar path and its element-by-element path over arrays.

#include "engine/Expr.h"
#include "engine/Value.h"

namespace tallowin::engine {

// A binary operator other than the range operator.
Value applyBinary(BinaryOp op, const Value& left, const Value& right);
Value applyUnary(UnaryOp op, const Value& operand);

}  // namespace tallowin::engine
