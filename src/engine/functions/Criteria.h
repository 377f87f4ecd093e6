#pragma once

// The criteria of COUNTIF, SUMIF and AVERAGEIF: one matcher for all three.
//
//   ">=60", "<"&60    an operator (= <> < > <= >=) and an operand; the
//                     ordered operators compare only cells of the operand's
//                     kind (a number criterion skips text, booleans, blanks)
//   60, "60"          equal to the number; a text cell reading "60" matches too
//   "张*", "=a?c"     caseless text equality with wildcards * ? and ~ escape
//   "<>x"             everything not equal to x, blank cells included
//   ""                blank cells and cells holding the empty text
//   "="               blank cells only
//   "<>"              every cell that is not blank
//
// A criterion that refers to an empty cell means the number 0.

#include <string>

#include "engine/Evaluator.h"
#include "engine/Value.h"

namespace tallowin::engine::functions {

class Criterion {
 public:
  explicit Criterion(const Value& criteria);

  // Whether a non-empty cell's value matches.
  bool matches(const Value& cell) const;
  // Whether a blank (never written, or cleared) cell matches.
  bool matchesBlank() const { return matchesBlank_; }
  // True for an ordered comparison with a number (">=60"): only number cells
  // can match, so the count can come from the range's sorted numbers.
  bool isNumberComparison() const { return operand_.isNumber() && op_ != Op::Eq && op_ != Op::Ne; }

 private:
  enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
  bool equals(const Value& cell) const;
  bool ordered(int comparison) const;

  Op op_ = Op::Eq;
  Value operand_;                  // empty: the criterion is about blank cells
  bool emptyTextIsBlank_ = false;  // "" also matches the empty text, "=" does not
  std::string foldedText_;         // a text operand, case-folded
  bool wildcards_ = false;
  bool matchesBlank_ = false;
};

// How many cells of `ref` match. Blank cells are counted from the size of the
// range less its non-blank cells, never one by one, so a whole column costs
// only the cells stored in it.
double countMatches(Evaluator& evaluator, const Reference& ref, const Criterion& criterion);

// The area of the same size as `range` that starts at the top left of `like`,
// cut off at the grid's edge (SUMIF(A1:A10, ">0", B1) sums B1:B10).
Area sameSizeFrom(const Area& like, const Area& range);

// Calls f(const Value&) with the value of every cell of `values` whose cell
// at the same offset in `range` matches the criterion; `values` has the size
// of `range`. Cells of `values` that are blank are not visited.
template <class F>
void forEachMatchingValue(Evaluator& evaluator, const Reference& range, const Reference& values,
                          const Criterion& criterion, F&& f) {
  const bool sameCells = range == values;
  evaluator.forEachValue(values, [&](CellPos pos, const Value& value) {
    if (sameCells) {
      if (criterion.matches(value)) f(value);
      return;
    }
    const CellPos at{range.area.top + (pos.row - values.area.top), range.area.left + (pos.col - values.area.left)};
    const Value& tested = evaluator.cellValue(range.sheet, at);
    if (tested.isEmpty() ? criterion.matchesBlank() : criterion.matches(tested)) f(value);
  });
}

}  // namespace tallowin::engine::functions
