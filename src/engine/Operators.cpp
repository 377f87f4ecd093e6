#include "engine/Operators.h"

#include <cmath>

#include "engine/Coercion.h"

namespace tallowin::engine {
namespace {

bool isComparison(BinaryOp op) {
  return op == BinaryOp::Eq || op == BinaryOp::Ne || op == BinaryOp::Lt || op == BinaryOp::Gt || op == BinaryOp::Le ||
         op == BinaryOp::Ge;
}

}  // namespace

Value applyBinary(BinaryOp op, const Value& left, const Value& right) {
  // Left to right: an error or an unreadable operand on the left decides.
  if (op == BinaryOp::Concat || isComparison(op)) {
    if (left.isError()) return left;
    if (right.isError()) return right;
  }
  switch (op) {
    case BinaryOp::Concat: {
      return Value(std::get<std::string>(toText(left)) + std::get<std::string>(toText(right)));
    }
    case BinaryOp::Eq: return Value(compareValues(left, right) == 0);
    case BinaryOp::Ne: return Value(compareValues(left, right) != 0);
    case BinaryOp::Lt: return Value(compareValues(left, right) < 0);
    case BinaryOp::Gt: return Value(compareValues(left, right) > 0);
    case BinaryOp::Le: return Value(compareValues(left, right) <= 0);
    case BinaryOp::Ge: return Value(compareValues(left, right) >= 0);
    default: break;
  }

  const auto a = toNumber(left);
  if (const auto* error = std::get_if<ErrorCode>(&a)) return Value(*error);
  const auto b = toNumber(right);
  if (const auto* error = std::get_if<ErrorCode>(&b)) return Value(*error);
  const double x = std::get<double>(a);
  const double y = std::get<double>(b);
  switch (op) {
    case BinaryOp::Add: return numberResult(x + y);
    case BinaryOp::Sub: return numberResult(x - y);
    case BinaryOp::Mul: return numberResult(x * y);
    case BinaryOp::Div:
      if (y == 0.0) return Value(ErrorCode::Div0);
      return numberResult(x / y);
    case BinaryOp::Pow:
      if (x == 0.0 && y == 0.0) return Value(ErrorCode::Num);
      if (x == 0.0 && y < 0.0) return Value(ErrorCode::Div0);
      return numberResult(std::pow(x, y));
    default: break;
  }
  return Value(ErrorCode::Value);
}

Value applyUnary(UnaryOp op, const Value& value) {
  const auto operand = toNumber(value);
  if (const auto* error = std::get_if<ErrorCode>(&operand)) return Value(*error);
  const double n = std::get<double>(operand);
  switch (op) {
    case UnaryOp::Plus: return Value(n);
    case UnaryOp::Minus: return numberResult(-n);
    case UnaryOp::Percent: return numberResult(n / 100.0);
  }
  return Value(ErrorCode::Value);
}

}  // namespace tallowin::engine
