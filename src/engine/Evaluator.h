#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/Array.h"
#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/Value.h"

namespace tallowin::engine {

class Workbook;
class Sheet;
struct Cell;
struct FunctionInfo;

// A reference as a formula computes it: one area of one sheet, or with
// lastSheet the same area of every sheet from `sheet` to it in tab order
// (a 3-D reference, which only the functions that sum, count or average
// their arguments take, see takesSheetSpans).
struct Reference {
  SheetId sheet = kNoSheet;
  Area area;
  SheetId lastSheet = kNoSheet;
  bool spansSheets() const { return lastSheet != kNoSheet; }
  bool operator==(const Reference&) const = default;
};

// What an expression computes: a value, a reference (A1:B3, OFFSET(...),
// a name), which the function that receives it can read as a range, or an
// array of values (docs/engine/arrays.md).
using EvalResult = std::variant<Value, Reference, ArrayPtr>;

class Evaluator;

// The arguments of one function call, computed when first asked for, so IF
// computes only the branch it takes.
class CallArgs {
 public:
  // `kinds` says how each argument is computed, one letter per argument, the
  // last repeated (see FunctionInfo::args).
  CallArgs(Evaluator& evaluator, const std::vector<ExprPtr>& exprs, SheetId sheet, CellPos origin,
           std::string_view kinds = {});

  std::size_t size() const { return exprs_.size(); }
  bool isMissing(std::size_t i) const;
  const EvalResult& operator[](std::size_t i);
  // The argument as one value: a reference of several cells is narrowed to
  // the cell in the formula's row or column (implicit intersection).
  Value scalar(std::size_t i);
  // The argument when it must be a reference; nullopt when it is a value.
  std::optional<Reference> reference(std::size_t i);
  // The areas of an argument written as a union, (A1:B2,D1:E2), or the one
  // area of a reference; nullopt when it is neither, or a part of the union
  // gives no reference.
  std::optional<std::vector<Reference>> areas(std::size_t i);
  // The union argument i is written as, or null.
  const Expr* unionAt(std::size_t i) const;
  // The argument's letter in `kinds`: 's' a single value, 'r' a range or
  // array taken as it is, 'a' a range or array computed as arrays.
  char kind(std::size_t i) const;
  // Gives argument i a result without computing it (one element of an
  // argument the call is lifted over, see Evaluator::liftCall).
  void preset(std::size_t i, EvalResult result) { slot(i) = std::move(result); }

 private:
  friend class Evaluator;
  EvalResult unionValues(std::size_t i);
  Evaluator& evaluator_;
  const FunctionInfo* function_ = nullptr;  // the function called, when it is one of the library's
  const std::vector<ExprPtr>& exprs_;
  SheetId sheet_;
  CellPos origin_;
  std::string_view kinds_;
  // The first few results live here, so a call allocates nothing.
  static constexpr std::size_t kInlineResults = 4;
  std::optional<EvalResult>& slot(std::size_t i) {
    return i < kInlineResults ? inlineResults_[i] : moreResults_[i - kInlineResults];
  }
  std::array<std::optional<EvalResult>, kInlineResults> inlineResults_;
  std::vector<std::optional<EvalResult>> moreResults_;
};

// Computes formulas. One evaluator per workbook; it keeps no results of its
// own except caches tied to the workbook's generation.
class Evaluator {
 public:
  explicit Evaluator(Workbook& workbook);

  Workbook& workbook() { return workbook_; }

  // The value of a cell, computing its formula first when the stored result
  // is out of date. A cycle gives #REF! in the cells that form it.
  const Value& cellValue(SheetId sheet, CellPos pos);
  // The same for a walk over the sheet's cells that holds the cell already.
  const Value& cellValue(SheetId sheet, CellPos pos, Cell& cell);

  // Computes a tree as if it were the formula of `origin` on `sheet`.
  EvalResult evaluate(const Expr& tree, SheetId sheet, CellPos origin);

  // The scalar a result stands for at `origin` (implicit intersection).
  Value toScalar(const EvalResult& result, CellPos origin);

  // Calls f(CellPos, const Value&) for every cell of the reference that holds
  // something (formulas computed first), column by column. Empty cells are
  // not visited.
  template <class F>
  void forEachValue(const Reference& ref, F&& f);
  // The sheets a reference reads, in tab order (one unless it spans sheets).
  std::vector<SheetId> sheetsOf(const Reference& ref) const;

  // The values of a result as an array: a reference's cells (formulas
  // computed, blanks empty), a value as one element.
  ArrayPtr toArray(const EvalResult& result);
  // Whether operators on ranges give arrays instead of the value in the
  // formula's row or column (inside SUMPRODUCT's arguments and the like).
  bool inArrayContext() const { return arrayContext_; }

  // The numbers of a reference, sorted ascending, cached until the next
  // change of the workbook (RANK over a column is asked once per student).
  const std::vector<double>& sortedNumbers(const Reference& ref);

 private:
  friend class CallArgs;
  struct DeepChain {
    SheetId sheet;
    CellPos pos;
  };
  const Value& computeCell(SheetId sheet, CellPos pos, bool topLevel);
  const Value& computeFound(SheetId sheet, CellPos pos, Cell& cell, bool topLevel);
  EvalResult eval(const Expr& e, SheetId sheet, CellPos origin);
  EvalResult evalName(const Expr& e, SheetId sheet, CellPos origin);
  EvalResult evalCall(const Expr& e, SheetId sheet, CellPos origin);
  EvalResult evalBinary(const Expr& e, SheetId sheet, CellPos origin);
  EvalResult evalUnary(const Expr& e, SheetId sheet, CellPos origin);
  EvalResult evalElementwise(const Expr& e, const EvalResult& left, const EvalResult* right, CellPos origin);
  bool wantsElementwise(const EvalResult& operand) const;
  std::optional<EvalResult> liftCall(const FunctionInfo& function, CallArgs& args, SheetId sheet, CellPos origin);
  EvalResult evalArrayConstant(const Expr& e);
  void dropStaleCaches();
  Sheet* sheetFor(SheetId sheet) const;

  Workbook& workbook_;
  int depth_ = 0;                 // formula cells being computed, one inside the other
  std::uintptr_t stackBase_ = 0;  // where the outermost computation started
  int nameDepth_ = 0;
  bool arrayContext_ = false;
  const FunctionInfo* lastFunction_ = nullptr;  // the function of the last call
  std::uint64_t cacheGeneration_ = 0;
  using SortedKey = std::tuple<SheetId, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
  std::map<SortedKey, std::vector<double>> sortedCache_;
  // The list asked for last: a filled-down RANK asks for one list cell after
  // cell. Entries stay where they are until the cache is cleared.
  SortedKey lastSortedKey_{};
  const std::vector<double>* lastSorted_ = nullptr;
};

}  // namespace tallowin::engine

#include "engine/EvaluatorInline.h"
