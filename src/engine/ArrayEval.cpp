// Arrays in the evaluator: array constants, operators element by element,
// and calls made once per element of an argument (docs/engine/arrays.md).
#include <algorithm>
#include <memory>

#include "engine/Evaluator.h"
#include "engine/Functions.h"
#include "engine/Operators.h"

namespace tallowin::engine {
namespace {

// An array of more cells than this (a few whole columns) is not built: the
// operation gives #VALUE! instead of exhausting memory.
constexpr std::int64_t kMaxArrayCells = std::int64_t{1} << 22;

ArrayPtr singleValue(Value value) {
  auto array = std::make_shared<Array>();
  array->values[0] = std::move(value);
  return array;
}

bool isMultiCell(const EvalResult& result) {
  if (std::holds_alternative<ArrayPtr>(result)) return true;
  const auto* ref = std::get_if<Reference>(&result);
  return ref && !ref->area.isSingleCell();
}

}  // namespace

ArrayPtr Evaluator::toArray(const EvalResult& result) {
  if (const auto* array = std::get_if<ArrayPtr>(&result)) return *array;
  if (const auto* value = std::get_if<Value>(&result)) return singleValue(*value);
  const Reference& ref = std::get<Reference>(result);
  const Area& area = ref.area;
  if (area.cellCount() > kMaxArrayCells || ref.spansSheets()) return singleValue(Value(ErrorCode::Value));
  auto array =
      std::make_shared<Array>(static_cast<std::int32_t>(area.rowCount()), static_cast<std::int32_t>(area.colCount()));
  forEachValue(ref, [&](CellPos pos, const Value& v) { array->at(pos.row - area.top, pos.col - area.left) = v; });
  return array;
}

// An array constant always computes as an array; a range only inside an
// argument that takes arrays, elsewhere it gives the cell in the formula's
// row or column.
bool Evaluator::wantsElementwise(const EvalResult& operand) const {
  if (std::holds_alternative<ArrayPtr>(operand)) return true;
  return arrayContext_ && isMultiCell(operand);
}

EvalResult Evaluator::evalElementwise(const Expr& e, const EvalResult& left, const EvalResult* right, CellPos) {
  const ArrayPtr a = toArray(left);
  const ArrayPtr b = right ? toArray(*right) : nullptr;
  const std::int32_t rows = std::max(a->rows, b ? b->rows : 1);
  const std::int32_t cols = std::max(a->cols, b ? b->cols : 1);
  if (std::int64_t{rows} * cols > kMaxArrayCells) return Value(ErrorCode::Value);
  auto out = std::make_shared<Array>(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < cols; ++c) {
      const Value* x = a->broadcastAt(r, c);
      const Value* y = b ? b->broadcastAt(r, c) : nullptr;
      if (!x || (b && !y))
        out->at(r, c) = Value(ErrorCode::NA);
      else
        out->at(r, c) = e.kind == Expr::Kind::Unary ? applyUnary(e.unaryOp, *x) : applyBinary(e.binaryOp, *x, *y);
    }
  }
  return ArrayPtr(std::move(out));
}

EvalResult Evaluator::evalArrayConstant(const Expr& e) {
  const auto cols = static_cast<std::int32_t>(e.columns);
  const auto rows = static_cast<std::int32_t>(e.children.size() / e.columns);
  auto array = std::make_shared<Array>(rows, cols);
  for (std::size_t i = 0; i < e.children.size(); ++i)
    array->values[i] = toScalar(eval(*e.children[i], kNoSheet, CellPos{}), CellPos{});
  return ArrayPtr(std::move(array));
}

// Inside an array argument, a function given a range or an array where it
// takes one value is called once per element, and gives the array of the
// results: COUNTIF(A1:A9, A1:A9) counts each cell's value in turn. Nullopt
// when no such argument is given, and the call is made as usual.
std::optional<EvalResult> Evaluator::liftCall(const FunctionInfo& function, CallArgs& args, SheetId sheet,
                                              CellPos origin) {
  if (!function.args.empty() && function.args.find('s') == std::string_view::npos) return std::nullopt;
  std::vector<ArrayPtr> lifted(args.size());
  std::int32_t rows = 1;
  std::int32_t cols = 1;
  bool any = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args.kind(i) != 's' || args.isMissing(i) || !isMultiCell(args[i])) continue;
    lifted[i] = toArray(args[i]);
    rows = std::max(rows, lifted[i]->rows);
    cols = std::max(cols, lifted[i]->cols);
    any = true;
  }
  if (!any) return std::nullopt;
  if (std::int64_t{rows} * cols > kMaxArrayCells) return EvalResult(Value(ErrorCode::Value));
  auto out = std::make_shared<Array>(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < cols; ++c) {
      CallArgs element(*this, args.exprs_, sheet, origin, args.kinds_);
      bool outside = false;
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (!lifted[i]) {
          if (!args.isMissing(i)) element.preset(i, args[i]);
          continue;
        }
        const Value* v = lifted[i]->broadcastAt(r, c);
        if (!v) outside = true;
        element.preset(i, v ? *v : Value());
      }
      if (outside) {
        out->at(r, c) = Value(ErrorCode::NA);
        continue;
      }
      const EvalResult result = function.impl(*this, element, sheet, origin);
      if (const auto* array = std::get_if<ArrayPtr>(&result)) {
        const Value* v = (*array)->broadcastAt(r, c);
        out->at(r, c) = v ? *v : Value(ErrorCode::NA);
      } else {
        out->at(r, c) = toScalar(result, origin);
      }
    }
  }
  return EvalResult(ArrayPtr(std::move(out)));
}

}  // namespace tallowin::engine
