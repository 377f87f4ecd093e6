// The lookup and reference functions. OFFSET and INDEX give references, so
// they can stand wherever a range can (SUM(OFFSET(...)), A1:INDEX(...), a
// defined name, a chart's series); MATCH, VLOOKUP, HLOOKUP and LOOKUP search
// one row or column; XLOOKUP (XLookup.cpp) too; TRANSPOSE turns an array;
// ADDRESS and INDIRECT (ReferenceText.cpp) write and read references as text;
// ROW, COLUMN, ROWS and COLUMNS tell where and how large a range is.
#include <optional>
#include <string>

#include "engine/Array.h"
#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/ReferenceText.h"
#include "engine/functions/TextMatch.h"
#include "engine/functions/XLookup.h"

namespace tallowin::engine {
namespace {

using functions::IntegerOrError;

// A reference argument, or the error to give when the argument is not one.
std::variant<Reference, ErrorCode> referenceArg(CallArgs& args, std::size_t i, ErrorCode otherwise) {
  if (auto ref = args.reference(i)) return *ref;
  const Value v = args.scalar(i);
  return v.isError() ? v.asError() : otherwise;
}

Value errorOf(const IntegerOrError& n) { return Value(std::get<ErrorCode>(n)); }
std::int64_t valueOf(const IntegerOrError& n) { return std::get<std::int64_t>(n); }

// ---- OFFSET ----

// OFFSET(ref, rows, cols, [height], [width]): height and width default to
// the reference's own size and must be at least 1; any part of the result
// off the grid gives #REF!.
EvalResult offset(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto base = referenceArg(args, 0, ErrorCode::Value);
  if (const auto* error = std::get_if<ErrorCode>(&base)) return Value(*error);
  const Area& from = std::get<Reference>(base).area;
  const IntegerOrError rows = functions::integerArg(args, 1);
  if (std::holds_alternative<ErrorCode>(rows)) return errorOf(rows);
  const IntegerOrError cols = functions::integerArg(args, 2);
  if (std::holds_alternative<ErrorCode>(cols)) return errorOf(cols);
  const auto sizeArg = [&](std::size_t i, std::int64_t otherwise) -> IntegerOrError {
    return args.isMissing(i) ? IntegerOrError(otherwise) : functions::integerArg(args, i);
  };
  const IntegerOrError height = sizeArg(3, from.rowCount());
  if (std::holds_alternative<ErrorCode>(height)) return errorOf(height);
  const IntegerOrError width = sizeArg(4, from.colCount());
  if (std::holds_alternative<ErrorCode>(width)) return errorOf(width);
  if (valueOf(height) < 1 || valueOf(width) < 1) return Value(ErrorCode::Ref);

  const std::int64_t top = from.top + valueOf(rows);
  const std::int64_t left = from.left + valueOf(cols);
  const std::int64_t bottom = top + valueOf(height) - 1;
  const std::int64_t right = left + valueOf(width) - 1;
  if (!isValidRow(top) || !isValidRow(bottom) || !isValidCol(left) || !isValidCol(right)) return Value(ErrorCode::Ref);
  return Reference{std::get<Reference>(base).sheet,
                   Area{static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                        static_cast<std::int32_t>(bottom), static_cast<std::int32_t>(right)}};
}

// ---- INDEX ----

// One coordinate of INDEX: 0 takes the whole span, n the n-th line.
std::optional<std::pair<std::int32_t, std::int32_t>> pick(std::int32_t first, std::int32_t last, std::int64_t n) {
  if (n == 0) return std::pair{first, last};
  if (n > std::int64_t{last} - first + 1) return std::nullopt;
  const auto at = static_cast<std::int32_t>(first + n - 1);
  return std::pair{at, at};
}

// INDEX(ref, row, [col], [area 1]): a reference to the cell, or to a whole
// row or column of the range when row or col is 0. In a range of one row a
// lone number counts along the row. Of several areas, (A1:B2,D1:E2), the
// last argument picks one.
EvalResult index(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const IntegerOrError row = functions::integerArg(args, 1);
  if (std::holds_alternative<ErrorCode>(row)) return errorOf(row);
  const bool colGiven = args.size() > 2;
  const IntegerOrError col = colGiven ? functions::integerArg(args, 2) : IntegerOrError(std::int64_t{0});
  if (std::holds_alternative<ErrorCode>(col)) return errorOf(col);
  std::int64_t areaNumber = 1;
  if (args.size() > 3 && !args.isMissing(3)) {
    const IntegerOrError given = functions::integerArg(args, 3);
    if (std::holds_alternative<ErrorCode>(given)) return errorOf(given);
    areaNumber = valueOf(given);
  }
  if (valueOf(row) < 0 || valueOf(col) < 0) return Value(ErrorCode::Value);

  const auto areas = args.areas(0);
  if (areas && (areaNumber < 1 || areaNumber > static_cast<std::int64_t>(areas->size()))) return Value(ErrorCode::Ref);
  if (!areas && areaNumber != 1) return Value(ErrorCode::Ref);
  const std::optional<Reference> ref =
      areas ? std::optional<Reference>((*areas)[static_cast<std::size_t>(areaNumber - 1)]) : std::nullopt;
  if (!ref) {  // a single value is a range of one cell
    const Value v = args.scalar(0);
    if (v.isError() || (valueOf(row) <= 1 && valueOf(col) <= 1)) return v;
    return Value(ErrorCode::Ref);
  }
  const Area& area = ref->area;
  std::int64_t r = valueOf(row);
  std::int64_t c = valueOf(col);
  if (!colGiven && area.rowCount() == 1) std::swap(r, c);
  const auto rows = pick(area.top, area.bottom, r);
  const auto cols = pick(area.left, area.right, c);
  if (!rows || !cols) return Value(ErrorCode::Ref);
  return Reference{ref->sheet, Area{rows->first, cols->first, rows->second, cols->second}};
}

// AREAS(ref): how many areas a reference has, (A1:B2,D1) two.
EvalResult areaCount(Evaluator&, CallArgs& args, SheetId, CellPos) {
  if (const auto areas = args.areas(0)) return Value(static_cast<double>(areas->size()));
  const Value v = args.scalar(0);
  return v.isError() ? v : Value(ErrorCode::Value);
}

// ---- MATCH, VLOOKUP, HLOOKUP, LOOKUP ----

enum class MatchType { LargestAtMost = 1, Exact = 0, SmallestAtLeast = -1 };

// Exact lookup equality: same kind, texts caseless with wildcards.
class ExactKey {
 public:
  explicit ExactKey(const Value& key) : key_(key) {
    if (key.isText()) {
      folded_ = functions::foldCase(key.asText());
      wildcards_ = functions::hasWildcards(folded_);
    }
  }
  bool matches(const Value& v) const {
    if (v.kind() != key_.kind()) return false;
    if (v.isText()) return functions::textMatches(v.asText(), folded_, wildcards_);
    return compareValues(v, key_) == 0;
  }

 private:
  const Value& key_;
  std::string folded_;
  bool wildcards_ = false;
};

// What the lookups search and take from: a reference, or an array
// ({0,60,80;"不及格","及格","良"}). Rows and columns count from 0.
class Table {
 public:
  explicit Table(Reference ref) : ref_(ref), rows_(ref.area.rowCount()), cols_(ref.area.colCount()) {}
  explicit Table(ArrayPtr array) : array_(std::move(array)), rows_(array_->rows), cols_(array_->cols) {}

  std::int64_t rows() const { return rows_; }
  std::int64_t cols() const { return cols_; }

  Value at(Evaluator& evaluator, std::int64_t row, std::int64_t col) const {
    if (array_) {
      if (row >= rows_ || col >= cols_) return Value(ErrorCode::NA);
      return array_->at(static_cast<std::int32_t>(row), static_cast<std::int32_t>(col));
    }
    const std::int64_t r = ref_->area.top + row;
    const std::int64_t c = ref_->area.left + col;
    if (!isValidRow(r) || !isValidCol(c)) return Value(ErrorCode::Ref);
    return evaluator.cellValue(ref_->sheet, {static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)});
  }

  // Calls f(position from 1, value) for the values that are not blank in
  // row `index` (across) or column `index` (down), in order.
  template <class F>
  void forEachAlong(Evaluator& evaluator, bool down, std::int64_t index, F&& f) const {
    if (array_) {
      const std::int64_t count = down ? rows_ : cols_;
      for (std::int64_t i = 0; i < count; ++i) {
        const Value& v =
            array_->at(static_cast<std::int32_t>(down ? i : index), static_cast<std::int32_t>(down ? index : i));
        if (!v.isEmpty()) f(i + 1, v);
      }
      return;
    }
    const Area& a = ref_->area;
    const auto line = static_cast<std::int32_t>(index);
    const Reference part{ref_->sheet, down ? Area{a.top, a.left + line, a.bottom, a.left + line}
                                           : Area{a.top + line, a.left, a.top + line, a.right}};
    evaluator.forEachValue(part, [&](CellPos pos, const Value& v) {
      f(std::int64_t{pos.row} - part.area.top + pos.col - part.area.left + 1, v);
    });
  }

  // The 1-based position of `key` along row or column `index`. Exact: the
  // first equal value. Approximate (the values sorted ascending or
  // descending): the last value of the key's kind at most (at least) the
  // key, which is what a binary search finds in sorted values; blanks and
  // values of other kinds take no part.
  std::optional<std::int64_t> find(Evaluator& evaluator, bool down, std::int64_t index, const Value& key,
                                   MatchType type) const {
    std::optional<std::int64_t> found;
    const ExactKey exact(key);
    forEachAlong(evaluator, down, index, [&](std::int64_t position, const Value& v) {
      if (type == MatchType::Exact) {
        if (!found && exact.matches(v)) found = position;
        return;
      }
      if (v.kind() != key.kind()) return;
      const int order = compareValues(v, key);
      if (type == MatchType::LargestAtMost ? order <= 0 : order >= 0) found = position;
    });
    return found;
  }

 private:
  std::optional<Reference> ref_;
  ArrayPtr array_;
  std::int64_t rows_;
  std::int64_t cols_;
};

// A table argument: a reference or an array; a single value's error, else #N/A.
std::variant<Table, ErrorCode> tableArg(CallArgs& args, std::size_t i) {
  const EvalResult& arg = args[i];
  if (const auto* ref = std::get_if<Reference>(&arg)) return Table(*ref);
  if (const auto* array = std::get_if<ArrayPtr>(&arg)) return Table(*array);
  const Value& v = std::get<Value>(arg);
  return v.isError() ? v.asError() : ErrorCode::NA;
}

// The value to look up: errors pass through, a blank finds nothing.
std::optional<Value> lookupKeyError(const Value& key) {
  if (key.isError()) return key;
  if (key.isEmpty()) return Value(ErrorCode::NA);
  return std::nullopt;
}

// MATCH(key, line, [type 1]): the type's sign picks the kind of match.
EvalResult match(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const Value key = args.scalar(0);
  if (auto error = lookupKeyError(key)) return *error;
  const auto line = tableArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&line)) return Value(*error);
  MatchType type = MatchType::LargestAtMost;
  if (args.size() > 2) {
    const functions::NumberOrError given = functions::numberArg(args, 2);
    if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
    const double t = std::get<double>(given);
    type = t > 0 ? MatchType::LargestAtMost : (t < 0 ? MatchType::SmallestAtLeast : MatchType::Exact);
  }
  const Table& table = std::get<Table>(line);
  if (table.rows() > 1 && table.cols() > 1) return Value(ErrorCode::NA);
  const auto position = table.find(evaluator, table.rows() > 1, 0, key, type);
  if (!position) return Value(ErrorCode::NA);
  return Value(static_cast<double>(*position));
}

// VLOOKUP(key, table, col, [approximate TRUE]): the value in column `col` of
// the table's row whose first cell matches; HLOOKUP(key, table, row, ...) the
// same across: the value in row `row` of the column whose first cell matches.
Value tableLookup(Evaluator& evaluator, CallArgs& args, bool vertical) {
  const Value key = args.scalar(0);
  if (auto error = lookupKeyError(key)) return *error;
  const auto given = tableArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
  const IntegerOrError line = functions::integerArg(args, 2);
  if (std::holds_alternative<ErrorCode>(line)) return errorOf(line);
  bool approximate = true;
  if (args.size() > 3) {
    const auto flag = toBoolean(args.scalar(3));
    if (const auto* error = std::get_if<ErrorCode>(&flag)) return Value(*error);
    approximate = std::get<bool>(flag);
  }
  const Table& table = std::get<Table>(given);
  if (valueOf(line) < 1) return Value(ErrorCode::Value);
  if (valueOf(line) > (vertical ? table.cols() : table.rows())) return Value(ErrorCode::Ref);
  const auto found = table.find(evaluator, vertical, 0, key, approximate ? MatchType::LargestAtMost : MatchType::Exact);
  if (!found) return Value(ErrorCode::NA);
  const std::int64_t across = *found - 1;
  const std::int64_t down = valueOf(line) - 1;
  return vertical ? table.at(evaluator, across, down) : table.at(evaluator, down, across);
}

EvalResult vlookup(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return tableLookup(evaluator, args, true);
}
EvalResult hlookup(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return tableLookup(evaluator, args, false);
}

// LOOKUP(key, vector, [results]): the largest value at most the key in a
// sorted row or column, and the value at its place in `results` (a
// reference goes on past its end, as the spreadsheet's does). Without
// results, a table: searched along its first row when it is wider than tall
// (else its first column), the value taken from its last row (column).
EvalResult lookup(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const Value key = args.scalar(0);
  if (auto error = lookupKeyError(key)) return *error;
  const auto searched = tableArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&searched)) return Value(*error);
  const Table& table = std::get<Table>(searched);
  if (args.size() < 3) {
    const bool wide = table.cols() > table.rows();
    const auto position = table.find(evaluator, !wide, 0, key, MatchType::LargestAtMost);
    if (!position) return Value(ErrorCode::NA);
    return wide ? table.at(evaluator, table.rows() - 1, *position - 1)
                : table.at(evaluator, *position - 1, table.cols() - 1);
  }
  const auto given = tableArg(args, 2);
  if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
  const Table& results = std::get<Table>(given);
  if (table.rows() > 1 && table.cols() > 1) return Value(ErrorCode::NA);
  if (results.rows() > 1 && results.cols() > 1) return Value(ErrorCode::NA);
  const auto position = table.find(evaluator, table.rows() > 1, 0, key, MatchType::LargestAtMost);
  if (!position) return Value(ErrorCode::NA);
  const bool resultsAcross = results.rows() == 1 && results.cols() > 1;
  return resultsAcross ? results.at(evaluator, 0, *position - 1) : results.at(evaluator, *position - 1, 0);
}

// ---- TRANSPOSE ----

// TRANSPOSE(array): rows made columns. A cell shows the top left.
EvalResult transpose(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const EvalResult& arg = args[0];
  if (const auto* v = std::get_if<Value>(&arg)) return *v;
  const ArrayPtr from = evaluator.toArray(arg);  // at most the array's limit of cells
  auto turned = std::make_shared<Array>(from->cols, from->rows);
  for (std::int32_t r = 0; r < from->rows; ++r)
    for (std::int32_t c = 0; c < from->cols; ++c) turned->at(c, r) = from->at(r, c);
  return ArrayPtr(std::move(turned));
}

// ---- ROW, COLUMN, ROWS, COLUMNS ----

// ROW([ref]) and COLUMN([ref]): the formula's own row or column when not
// given; else the range's first. Inside an array argument a range of several
// rows gives each of its rows (SUMPRODUCT((ROW(A1:A9)>3)*A1:A9)).
template <bool ByRow>
EvalResult rowOrColumn(Evaluator& evaluator, CallArgs& args, SheetId, CellPos origin) {
  if (args.size() == 0 || args.isMissing(0)) return Value(static_cast<double>(ByRow ? origin.row : origin.col));
  const auto given = referenceArg(args, 0, ErrorCode::Value);
  if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
  const Area& area = std::get<Reference>(given).area;
  const std::int32_t first = ByRow ? area.top : area.left;
  const auto count = static_cast<std::int32_t>(ByRow ? area.rowCount() : area.colCount());
  if (count == 1 || !evaluator.inArrayContext()) return Value(static_cast<double>(first));
  auto lines = std::make_shared<Array>(ByRow ? count : 1, ByRow ? 1 : count);
  for (std::int32_t i = 0; i < count; ++i)
    lines->values[static_cast<std::size_t>(i)] = Value(static_cast<double>(first + i));
  return ArrayPtr(std::move(lines));
}

// ROWS(range) and COLUMNS(range): of a reference or an array; a single
// value is one row and one column.
template <bool ByRow>
EvalResult rowsOrColumns(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const EvalResult& arg = args[0];
  if (const auto* ref = std::get_if<Reference>(&arg))
    return Value(static_cast<double>(ByRow ? ref->area.rowCount() : ref->area.colCount()));
  if (const auto* array = std::get_if<ArrayPtr>(&arg))
    return Value(static_cast<double>(ByRow ? (*array)->rows : (*array)->cols));
  const Value& v = std::get<Value>(arg);
  return v.isError() ? v : Value(1.0);
}

constexpr FunctionInfo kLookup[] = {
    {"ADDRESS", 2, 5, functions::address},
    {"AREAS", 1, 1, areaCount, "r"},
    {"COLUMN", 0, 1, rowOrColumn<false>, "r"},
    {"COLUMNS", 1, 1, rowsOrColumns<false>, "r"},
    {"HLOOKUP", 3, 4, hlookup, "srs"},
    {"INDEX", 2, 4, index, "rs"},
    {"INDIRECT", 1, 2, functions::indirect},
    {"LOOKUP", 2, 3, lookup, "srr"},
    {"MATCH", 2, 3, match, "srs"},
    {"OFFSET", 3, 5, offset, "rs"},
    {"ROW", 0, 1, rowOrColumn<true>, "r"},
    {"ROWS", 1, 1, rowsOrColumns<true>, "r"},
    {"TRANSPOSE", 1, 1, transpose, "a"},
    {"VLOOKUP", 3, 4, vlookup, "srs"},
    {"XLOOKUP", 3, 6, functions::xlookup, "srrsss"},
};

}  // namespace

std::span<const FunctionInfo> lookupFunctions() { return kLookup; }

}  // namespace tallowin::engine
