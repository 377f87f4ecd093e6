#include "analysis/CellArithmetic.h"

#include <string>

#include "engine/ErrorCode.h"
#include "engine/NumberText.h"
#include "host/Error.h"

namespace tallowin::analysis {

double numberOf(const host::Variant& value) {
  switch (value.kind()) {
    case host::ValueKind::Empty: return 0;
    case host::ValueKind::Number: return value.asNumber();
    case host::ValueKind::Boolean: return value.asBoolean() ? -1 : 0;
    case host::ValueKind::Text:
      if (auto number = engine::parseNumberText(value.asText())) return *number;
      throw host::Error(host::kTypeMismatch, "类型不匹配：“" + value.asText() + "”不是数字，不能参与计算");
    case host::ValueKind::Error:
      throw host::Error(host::kTypeMismatch, "类型不匹配：单元格中是错误值 " +
                                                 std::string(engine::errorText(value.asError())) + "，不能参与计算");
  }
  throw host::Error(host::kTypeMismatch);
}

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
