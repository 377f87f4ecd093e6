// Whether a typed value keeps a cell's validation rule, and the complaint
// the host shows when it does not.
#include <algorithm>
#include <cmath>

#include "engine/Coercion.h"
#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/TypedEntry.h"
#include "host/Validation.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::CellPos;

// The host's own title and text for a rule that has none.
constexpr const char* kDefaultErrorTitle = "Microsoft Excel";
constexpr const char* kDefaultErrorMessage = "输入值非法。\n其他用户已经限定了可以输入该单元格的数值。";

bool isBlank(const Variant& value) { return value.isEmpty() || (value.isText() && value.asText().empty()); }

// Puts the entry into its cell while the rule's formulas are computed, as
// the spreadsheet computes them (a custom rule "=C3<=C$2" reads the entry in
// C3), and puts the cell back as it was afterwards.
class TentativeEntry {
 public:
  TentativeEntry(engine::Sheet& sheet, CellPos pos, const Variant& value) : sheet_(sheet), pos_(pos) {
    if (const engine::Cell* cell = sheet.store().find(pos)) saved_ = *cell;
    // Past the workbook's hooks, as the cell is put back: a result kept
    // from the file that reads the cell stays kept (engine::KeptResults).
    engine::Cell& cell = sheet.store().obtain(pos);
    cell.formula.reset();
    cell.value = value;
    cell.evaluatedAt = 0;
    cell.kept = false;
    sheet.workbook().contentChanged();
  }
  ~TentativeEntry() {
    if (saved_)
      sheet_.store().obtain(pos_) = *saved_;
    else
      sheet_.store().erase(pos_);
    sheet_.workbook().contentChanged();  // results computed with the entry are stale
  }
  TentativeEntry(const TentativeEntry&) = delete;
  TentativeEntry& operator=(const TentativeEntry&) = delete;

 private:
  engine::Sheet& sheet_;
  CellPos pos_;
  std::optional<engine::Cell> saved_;
};

// Computes one of the rule's formulas for the checked cell: its relative
// references are read from that cell.
class RuleFormulas {
 public:
  RuleFormulas(engine::Sheet& sheet, CellPos at) : sheet_(sheet), at_(at) {}

  engine::EvalResult result(const ValidationFormula& formula) const {
    return engineCall([&] { return sheet_.workbook().evaluate(*formula.tree, sheet_.id(), at_); });
  }
  Variant value(const ValidationFormula& formula) const {
    return sheet_.workbook().evaluator().toScalar(result(formula), at_);
  }
  engine::Evaluator& evaluator() const { return sheet_.workbook().evaluator(); }

 private:
  engine::Sheet& sheet_;
  CellPos at_;
};

// A limit as a number: a number, or a text that reads as one.
std::optional<double> limitNumber(const Variant& limit) {
  if (limit.isEmpty()) return 0.0;  // a blank limit counts as 0 when blanks are not ignored
  if (limit.isNumber()) return limit.asNumber();
  if (limit.isText()) return engine::parseNumberText(limit.asText());
  return std::nullopt;
}

bool compareWith(XlFormatConditionOperator op, double v, double first, double second) {
  switch (op) {
    case xlBetween: return first <= v && v <= second;
    case xlNotBetween: return v < first || v > second;
    case xlEqual: return v == first;
    case xlNotEqual: return v != first;
    case xlGreater: return v > first;
    case xlLess: return v < first;
    case xlGreaterEqual: return v >= first;
    case xlLessEqual: return v <= first;
  }
  return false;
}

// The number a value is compared by for the rule's type; nullopt when the
// value is of the wrong kind (a text where a number is wanted, a fraction
// where a whole number is).
std::optional<double> measured(XlDVType type, const Variant& value) {
  if (value.isError()) return std::nullopt;
  if (type == xlValidateTextLength) {
    const auto text = engine::toText(value);
    return static_cast<double>(engine::codePointCount(std::get<std::string>(text)));
  }
  if (!value.isNumber()) return std::nullopt;
  if (type == xlValidateWholeNumber && std::floor(value.asNumber()) != value.asNumber()) return std::nullopt;
  return value.asNumber();
}

// Passes with IgnoreBlank when a formula gives an empty value (it reads a
// blank cell): the spreadsheet then lets any entry through.
bool withinLimits(const ValidationRule& rule, const RuleFormulas& formulas, const Variant& value) {
  const std::optional<double> v = measured(rule.type, value);
  if (!v) return false;
  const Variant first = formulas.value(rule.formula1);
  const Variant second = rule.formula2.given() ? formulas.value(rule.formula2) : Variant();
  if (rule.ignoreBlank && (first.isEmpty() || (rule.formula2.given() && second.isEmpty()))) return true;
  const std::optional<double> a = limitNumber(first);
  const std::optional<double> b = rule.formula2.given() ? limitNumber(second) : 0.0;
  if (!a || !b) return false;
  return compareWith(rule.op, *v, *a, *b);
}

// The same entry: numbers by value, texts without case, booleans alike.
bool sameEntry(const Variant& a, const Variant& b) {
  if (a.isError() || b.isError() || a.kind() != b.kind()) return false;
  return engine::compareValues(a, b) == 0;
}

std::string trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool inList(const ValidationRule& rule, const RuleFormulas& formulas, const Variant& value) {
  if (!rule.formula1.isFormula()) {
    // Entries written out, separated by commas; each is read as if typed.
    const std::string& text = rule.formula1.text;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      if (sameEntry(value, readTypedValue(trimSpaces(std::string_view(text).substr(start, comma - start)))))
        return true;
      start = comma + 1;
    }
    return false;
  }
  const engine::EvalResult source = formulas.result(rule.formula1);
  if (const auto* values = std::get_if<Variant>(&source))
    return (rule.ignoreBlank && isBlank(*values)) || sameEntry(value, *values);
  if (const auto* array = std::get_if<engine::ArrayPtr>(&source)) {
    const auto& elements = (*array)->values;
    return std::any_of(elements.begin(), elements.end(), [&](const Variant& v) { return sameEntry(value, v); });
  }
  const auto& ref = std::get<engine::Reference>(source);
  bool found = false;
  std::int64_t filled = 0;
  formulas.evaluator().forEachValue(ref, [&](CellPos, const Variant& cell) {
    if (isBlank(cell)) return;
    ++filled;
    if (sameEntry(value, cell)) found = true;
  });
  // A blank cell in the list's source lets any entry pass with IgnoreBlank.
  return found || (rule.ignoreBlank && filled < ref.area.cellCount());
}

bool holds(const ValidationRule& rule, const RuleFormulas& formulas) {
  const Variant result = formulas.value(rule.formula1);
  if (result.isBoolean()) return result.asBoolean();
  if (result.isNumber()) return result.asNumber() != 0;
  return result.isEmpty() && rule.ignoreBlank;
}

bool accepts(const ValidationRule& rule, const RuleFormulas& formulas, const Variant& value) {
  switch (rule.type) {
    case xlValidateInputOnly: return true;
    case xlValidateList: return inList(rule, formulas, value);
    case xlValidateCustom: return holds(rule, formulas);
    case xlValidateWholeNumber:
    case xlValidateDecimal:
    case xlValidateDate:
    case xlValidateTime:
    case xlValidateTextLength: return withinLimits(rule, formulas, value);
  }
  return false;
}

bool computesFormulas(const ValidationRule& rule) {
  return rule.type == xlValidateCustom || rule.formula1.isFormula() || rule.formula2.isFormula();
}

ValidationFailure failureOf(const ValidationRule& rule) {
  return ValidationFailure{rule.alertStyle, rule.errorTitle.empty() ? kDefaultErrorTitle : rule.errorTitle,
                           rule.errorMessage.empty() ? kDefaultErrorMessage : rule.errorMessage};
}

}  // namespace

std::optional<ValidationFailure> ValidationList::check(CellPos pos, const Variant& value) const {
  if (!engine::isValidPos(pos)) throw Error(kRefused, "单元格位置超出工作表范围");
  const ValidationRule* rule = ruleAt(pos);
  if (!rule || !rule->showError || rule->type == xlValidateInputOnly) return std::nullopt;
  if (isBlank(value)) return rule->ignoreBlank ? std::nullopt : std::optional(failureOf(*rule));
  engine::Sheet& sheet = sheet_->engine();
  const RuleFormulas formulas(sheet, pos);
  bool ok = false;
  if (computesFormulas(*rule)) {
    const TentativeEntry entry(sheet, pos, value);
    ok = accepts(*rule, formulas, value);
  } else {
    ok = accepts(*rule, formulas, value);
  }
  if (ok) return std::nullopt;
  return failureOf(*rule);
}

}  // namespace tallowin::host
