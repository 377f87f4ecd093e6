#include "engine/Evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/Operators.h"
#include "engine/Sheet.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// Chains of formulas deeper than this are computed from their far end first
// (see computeCell), so a long chain never exhausts the stack.
constexpr int kMaxDepth = 200;
// The same for the stack used on the way: a chain of formulas that are each
// deep trees stops earlier. One formula's tree is bounded by the parser, so
// what one more formula needs stays well inside the rest of the stack.
constexpr std::uintptr_t kStackBudget = 1u << 20;

std::uintptr_t stackHere() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }
constexpr int kMaxNameDepth = 64;

const Value kEmpty;
const Value kCycle(ErrorCode::Ref);

Value errorValue(ErrorCode code) { return Value(code); }

// The functions that take a reference spanning sheets (SUM(一班:三班!B2)),
// as the spreadsheet has it: those that sum, count or average what they
// are given. Any other gives #VALUE! for such an argument.
constexpr std::array<std::string_view, 22> kSheetSpanFunctions = {
    "AVERAGE", "AVERAGEA", "COUNT",  "COUNTA",  "MAX", "MAXA", "MIN",   "MINA",  "PRODUCT", "STDEV", "STDEV.P",
    "STDEV.S", "STDEVA",   "STDEVP", "STDEVPA", "SUM", "VAR",  "VAR.P", "VAR.S", "VARA",    "VARP",  "VARPA",
};

bool takesSheetSpans(const FunctionInfo* function) {
  return function &&
         std::find(kSheetSpanFunctions.begin(), kSheetSpanFunctions.end(), function->name) != kSheetSpanFunctions.end();
}

// Sets whether operators on ranges give arrays for the scope of one
// computation and puts the outer setting back however it ends.
struct ArrayContext {
  bool& flag;
  bool outer;
  ArrayContext(bool& f, bool on) : flag(f), outer(f) { flag = on; }
  ~ArrayContext() { flag = outer; }
  ArrayContext(const ArrayContext&) = delete;
  ArrayContext& operator=(const ArrayContext&) = delete;
};

// The guard of one formula being computed: clears the cell's mark and the
// depth however the computation ends.
struct ComputeGuard {
  Cell& cell;
  int& depth;
  ComputeGuard(Cell& c, int& d) : cell(c), depth(d) {
    cell.evaluating = true;
    ++depth;
  }
  ~ComputeGuard() {
    cell.evaluating = false;
    --depth;
  }
  ComputeGuard(const ComputeGuard&) = delete;
  ComputeGuard& operator=(const ComputeGuard&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- CallArgs

CallArgs::CallArgs(Evaluator& evaluator, const std::vector<ExprPtr>& exprs, SheetId sheet, CellPos origin,
                   std::string_view kinds)
    : evaluator_(evaluator),
      exprs_(exprs),
      sheet_(sheet),
      origin_(origin),
      kinds_(kinds),
      moreResults_(exprs.size() > kInlineResults ? exprs.size() - kInlineResults : 0) {}

bool CallArgs::isMissing(std::size_t i) const { return i >= exprs_.size() || exprs_[i]->kind == Expr::Kind::Missing; }

const EvalResult& CallArgs::operator[](std::size_t i) {
  std::optional<EvalResult>& slot = this->slot(i);
  if (!slot) {
    if (takesSheetSpans(function_) && unionAt(i)) {
      slot = unionValues(i);
      return *slot;
    }
    ArrayContext context(evaluator_.arrayContext_, evaluator_.arrayContext_ || kind(i) == 'a');
    slot = evaluator_.eval(*exprs_[i], sheet_, origin_);
    if (const auto* ref = std::get_if<Reference>(&*slot); ref && ref->spansSheets() && !takesSheetSpans(function_))
      slot = errorValue(ErrorCode::Value);
  }
  return *slot;
}

char CallArgs::kind(std::size_t i) const {
  if (kinds_.empty()) return 's';
  if (kinds_.back() == '*') {  // the last two letters repeat in turn: COUNTIFS's range, criteria pairs
    const std::size_t written = kinds_.size() - 1;
    return i < written ? kinds_[i] : kinds_[written - 2 + (i - written) % 2];
  }
  return kinds_[std::min(i, kinds_.size() - 1)];
}

Value CallArgs::scalar(std::size_t i) {
  if (isMissing(i)) return Value();
  return evaluator_.toScalar((*this)[i], origin_);
}

const Expr* CallArgs::unionAt(std::size_t i) const {
  if (isMissing(i)) return nullptr;
  const Expr* e = exprs_[i].get();
  while (e->kind == Expr::Kind::Paren) e = e->children[0].get();
  return e->kind == Expr::Kind::Union ? e : nullptr;
}

// The values of a union's areas, blanks left out, as one row: the
// functions that sum, count or average read an array the way they read a
// range, so SUM((A1:A2,C1:C2)) is the sum over both areas.
EvalResult CallArgs::unionValues(std::size_t i) {
  const auto parts = areas(i);
  if (!parts) return errorValue(ErrorCode::Value);
  std::vector<Value> values;
  for (const Reference& part : *parts)
    evaluator_.forEachValue(part, [&](CellPos, const Value& v) { values.push_back(v); });
  if (values.empty()) return std::make_shared<Array>();
  auto array = std::make_shared<Array>(1, static_cast<std::int32_t>(values.size()));
  array->values = std::move(values);
  return ArrayPtr(std::move(array));
}

std::optional<std::vector<Reference>> CallArgs::areas(std::size_t i) {
  const Expr* e = unionAt(i);
  if (!e) {
    if (auto one = reference(i)) return std::vector<Reference>{*one};
    return std::nullopt;
  }
  std::vector<Reference> areas;
  for (const ExprPtr& part : e->children) {
    const EvalResult result = evaluator_.eval(*part, sheet_, origin_);
    const auto* ref = std::get_if<Reference>(&result);
    if (!ref || ref->spansSheets()) return std::nullopt;
    areas.push_back(*ref);
  }
  return areas;
}

std::optional<Reference> CallArgs::reference(std::size_t i) {
  if (isMissing(i)) return std::nullopt;
  const EvalResult& r = (*this)[i];
  if (const auto* ref = std::get_if<Reference>(&r)) return *ref;
  return std::nullopt;
}

// --------------------------------------------------------------- Evaluator

Evaluator::Evaluator(Workbook& workbook) : workbook_(workbook) {}

Sheet* Evaluator::sheetFor(SheetId sheet) const { return workbook_.sheetById(sheet); }

const Value& Evaluator::cellValue(SheetId sheet, CellPos pos) { return computeCell(sheet, pos, depth_ == 0); }

const Value& Evaluator::cellValue(SheetId sheet, CellPos pos, Cell& cell) {
  return computeFound(sheet, pos, cell, depth_ == 0);
}

// A formula that reaches more than kMaxDepth formulas deep stops with
// DeepChain naming the cell it could not reach. The top-level call then
// computes that cell first (its result is cached) and starts again; each
// round caches kMaxDepth more cells of the chain, so any chain completes.
const Value& Evaluator::computeCell(SheetId sheetId, CellPos pos, bool topLevel) {
  Sheet* sheet = sheetFor(sheetId);
  if (!sheet) return kEmpty;
  Cell* cell = sheet->storeForResults().find(pos);
  if (!cell) return kEmpty;
  return computeFound(sheetId, pos, *cell, topLevel);
}

const Value& Evaluator::computeFound(SheetId sheetId, CellPos pos, Cell& cell, bool topLevel) {
  if (!cell.formula) return cell.value;
  if (cell.evaluatedAt == workbook_.generation()) return cell.value;
  if (cell.kept) return cell.value;
  if (cell.evaluating || cell.pending) return kCycle;

  if (!topLevel) {
    if (depth_ >= kMaxDepth || stackBase_ - stackHere() > kStackBudget) throw DeepChain{sheetId, pos};
    ComputeGuard guard(cell, depth_);
    ArrayContext ownFormula(arrayContext_, false);  // a cell's formula is its own, whoever reads it
    Value result = toScalar(eval(*cell.formula, sheetId, pos), pos);
    if (result.isEmpty()) result = Value(0.0);
    cell.value = std::move(result);
    cell.evaluatedAt = workbook_.generation();
    return cell.value;
  }

  // Cells waiting in `pending` each need the one after them; they stay
  // marked, so a chain that comes back to one of them is a cycle.
  auto mark = [this](const DeepChain& at, bool on) {
    if (Sheet* s = sheetFor(at.sheet))
      if (Cell* c = s->storeForResults().find(at.pos)) c->pending = on;
  };
  stackBase_ = stackHere();
  // Most formulas reach no long chain: computed at once, they need no list.
  std::optional<DeepChain> deepest;
  try {
    return computeFound(sheetId, pos, cell, false);
  } catch (const DeepChain& deeper) {
    deepest = deeper;
  }
  std::vector<DeepChain> pending{{sheetId, pos}, *deepest};
  for (const DeepChain& at : pending) mark(at, true);
  try {
    while (!pending.empty()) {
      const DeepChain next = pending.back();
      mark(next, false);
      try {
        computeCell(next.sheet, next.pos, false);
        pending.pop_back();
      } catch (const DeepChain& deeper) {
        mark(next, true);
        mark(deeper, true);
        pending.push_back(deeper);
      }
    }
  } catch (...) {
    for (const DeepChain& at : pending) mark(at, false);
    throw;
  }
  return cell.value;
}

EvalResult Evaluator::evaluate(const Expr& tree, SheetId sheet, CellPos origin) {
  if (depth_ > 0) return eval(tree, sheet, origin);
  stackBase_ = stackHere();
  while (true) {
    try {
      return eval(tree, sheet, origin);
    } catch (const DeepChain& deeper) {
      computeCell(deeper.sheet, deeper.pos, true);
    }
  }
}

std::vector<SheetId> Evaluator::sheetsOf(const Reference& ref) const {
  if (!ref.spansSheets()) return {ref.sheet};
  return workbook_.sheetsFromTo(ref.sheet, ref.lastSheet);
}

void Evaluator::dropStaleCaches() {
  if (cacheGeneration_ == workbook_.generation()) return;
  sortedCache_.clear();
  lastSorted_ = nullptr;
  cacheGeneration_ = workbook_.generation();
}

const std::vector<double>& Evaluator::sortedNumbers(const Reference& ref) {
  dropStaleCaches();
  const SortedKey key{ref.sheet, ref.area.top, ref.area.left, ref.area.bottom, ref.area.right};
  if (lastSorted_ && key == lastSortedKey_) return *lastSorted_;
  if (auto it = sortedCache_.find(key); it != sortedCache_.end()) {
    lastSortedKey_ = key;
    lastSorted_ = &it->second;
    return it->second;
  }
  std::vector<double> numbers;
  forEachValue(ref, [&](CellPos, const Value& v) {
    if (v.isNumber()) numbers.push_back(v.asNumber());
  });
  std::sort(numbers.begin(), numbers.end());
  // A formula computed while collecting may have changed nothing, but the
  // cache is only valid for the generation it was built in.
  dropStaleCaches();
  const std::vector<double>& sorted = sortedCache_.emplace(key, std::move(numbers)).first->second;
  lastSortedKey_ = key;
  lastSorted_ = &sorted;
  return sorted;
}

Value Evaluator::toScalar(const EvalResult& result, CellPos origin) {
  if (const auto* value = std::get_if<Value>(&result)) return *value;
  if (const auto* array = std::get_if<ArrayPtr>(&result)) return (*array)->at(0, 0);
  const auto& ref = std::get<Reference>(result);
  if (ref.spansSheets()) return errorValue(ErrorCode::Value);
  const Area& a = ref.area;
  if (a.isSingleCell()) return cellValue(ref.sheet, a.topLeft());
  if (a.left == a.right && origin.row >= a.top && origin.row <= a.bottom)
    return cellValue(ref.sheet, {origin.row, a.left});
  if (a.top == a.bottom && origin.col >= a.left && origin.col <= a.right)
    return cellValue(ref.sheet, {a.top, origin.col});
  return errorValue(ErrorCode::Value);
}

EvalResult Evaluator::eval(const Expr& e, SheetId sheet, CellPos origin) {
  switch (e.kind) {
    case Expr::Kind::Number: return Value(e.number);
    case Expr::Kind::Text: return Value(e.text);
    case Expr::Kind::Boolean: return Value(e.boolean);
    case Expr::Kind::Error: return Value(e.error);
    case Expr::Kind::Missing: return Value();
    case Expr::Kind::Paren: return eval(*e.children[0], sheet, origin);
    case Expr::Kind::Ref: {
      const SheetId target = e.sheet == kNoSheet ? sheet : e.sheet;
      if (!sheetFor(target)) return errorValue(ErrorCode::Ref);
      auto area = resolveArea(e.ref, origin);
      if (!area) return errorValue(ErrorCode::Ref);
      if (e.lastSheet != kNoSheet) {
        if (!sheetFor(e.lastSheet)) return errorValue(ErrorCode::Ref);
        return Reference{target, *area, e.lastSheet};
      }
      return Reference{target, *area};
    }
    case Expr::Kind::Name: return evalName(e, sheet, origin);
    case Expr::Kind::Unary: return evalUnary(e, sheet, origin);
    case Expr::Kind::Binary: return evalBinary(e, sheet, origin);
    case Expr::Kind::Call: return evalCall(e, sheet, origin);
    case Expr::Kind::Array: return evalArrayConstant(e);
    // Computed as a plain formula it could give a wrong number; while its
    // inputs are as its file stored them the cell shows the file's result
    // instead (KeptResults).
    case Expr::Kind::ArrayFormula: return errorValue(ErrorCode::NA);
    // Only INDEX, AREAS and the functions that sum, count or average take
    // several areas (CallArgs::areas).
    case Expr::Kind::Union: return errorValue(ErrorCode::Value);
  }
  return errorValue(ErrorCode::Value);
}

EvalResult Evaluator::evalName(const Expr& e, SheetId sheet, CellPos origin) {
  const DefinedName* name = workbook_.findName(e.text, e.sheet == kNoSheet ? sheet : e.sheet);
  if (!name || !name->formula) return errorValue(ErrorCode::Name);
  // A name whose formula uses itself, directly or through other names.
  if (nameDepth_ >= kMaxNameDepth) return kCycle;
  ++nameDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{nameDepth_};
  const SheetId base = name->sheet == kNoSheet ? sheet : name->sheet;
  return eval(*name->formula, base, origin);
}

EvalResult Evaluator::evalUnary(const Expr& e, SheetId sheet, CellPos origin) {
  const EvalResult operand = eval(*e.children[0], sheet, origin);
  if (wantsElementwise(operand)) return evalElementwise(e, operand, nullptr, origin);
  return applyUnary(e.unaryOp, toScalar(operand, origin));
}

EvalResult Evaluator::evalBinary(const Expr& e, SheetId sheet, CellPos origin) {
  if (e.binaryOp == BinaryOp::Range) {
    const EvalResult left = eval(*e.children[0], sheet, origin);
    const EvalResult right = eval(*e.children[1], sheet, origin);
    const auto* a = std::get_if<Reference>(&left);
    const auto* b = std::get_if<Reference>(&right);
    if (!a || !b) {
      if (const auto* v = std::get_if<Value>(&left); v && v->isError()) return *v;
      if (const auto* v = std::get_if<Value>(&right); v && v->isError()) return *v;
      return errorValue(ErrorCode::Value);
    }
    if (a->sheet != b->sheet || a->spansSheets() || b->spansSheets()) return errorValue(ErrorCode::Value);
    return Reference{a->sheet, Area{std::min(a->area.top, b->area.top), std::min(a->area.left, b->area.left),
                                    std::max(a->area.bottom, b->area.bottom), std::max(a->area.right, b->area.right)}};
  }

  const EvalResult left = eval(*e.children[0], sheet, origin);
  const EvalResult right = eval(*e.children[1], sheet, origin);
  if (wantsElementwise(left) || wantsElementwise(right)) return evalElementwise(e, left, &right, origin);
  return applyBinary(e.binaryOp, toScalar(left, origin), toScalar(right, origin));
}

EvalResult Evaluator::evalCall(const Expr& e, SheetId sheet, CellPos origin) {
  // A filled-down column calls one function cell after cell: the last one
  // found is checked first, by its name, so a new tree at an old address
  // cannot mislead it.
  if (!lastFunction_ || lastFunction_->name != e.text) lastFunction_ = findFunction(e.text);
  const FunctionInfo* function = lastFunction_;
  if (!function) return errorValue(ErrorCode::Name);
  const auto count = static_cast<int>(e.children.size());
  if (count < function->minArgs || (function->maxArgs >= 0 && count > function->maxArgs))
    return errorValue(ErrorCode::Value);
  CallArgs args(*this, e.children, sheet, origin, function->args);
  args.function_ = function;
  if (arrayContext_)
    if (auto lifted = liftCall(*function, args, sheet, origin)) return std::move(*lifted);
  return function->impl(*this, args, sheet, origin);
}

}  // namespace tallowin::engine
