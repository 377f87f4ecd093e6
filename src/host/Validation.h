#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/StructureEdit.h"
#include "engine/Workbook.h"
#include "host/Constants.h"
#include "host/Range.h"
#include "host/Variant.h"

namespace tallowin::host {

class Worksheet;

// Why a typed value breaks a validation rule, and how the host tells.
struct ValidationFailure {
  int alertStyle = 1;  // XlDVAlertStyle
  std::string title;
  std::string message;
};

// One of a rule's two formulas: a limit, the list of allowed entries, or the
// custom condition.
struct ValidationFormula {
  std::string text;  // as given to Add: "0", "=$C$11", "=R11C3", "甲,乙"
  // Its reading, with relative references as offsets from the rule's anchor:
  // a number for "150", a text for a list of entries ("甲,乙" as one text,
  // the way the file format writes it), the formula's tree for "=...".
  // Null when the formula was not given.
  engine::ExprPtr tree;
  bool given() const { return tree != nullptr; }
  bool isFormula() const { return text.size() > 1 && text.front() == '='; }
};

// A data-validation rule over some areas of one sheet, with every setting
// the spreadsheet keeps for it.
struct ValidationRule {
  std::vector<engine::Area> areas;
  // The cell the formulas are written from: the top-left cell of the range
  // the rule was added on, moved by structure edits like a cell. A checked
  // cell reads relative references at the same offsets from itself.
  engine::CellPos anchor;
  XlDVType type = xlValidateInputOnly;
  XlDVAlertStyle alertStyle = xlValidAlertStop;
  XlFormatConditionOperator op = xlBetween;
  ValidationFormula formula1;
  ValidationFormula formula2;  // only for xlBetween and xlNotBetween
  bool ignoreBlank = true;
  bool showInput = true;
  bool showError = true;
  std::string errorTitle;
  std::string errorMessage;
  std::string inputTitle;
  std::string inputMessage;
  XlIMEMode imeMode = xlIMEModeNoControl;

  bool covers(engine::CellPos pos) const;
};

// The data-validation rules of one sheet, each over some areas; a cell has
// at most one rule. Rules move with their cells when rows, columns or cells
// are inserted or deleted anywhere in the workbook (their formulas too);
// sorting leaves them where they are.
class ValidationList {
 public:
  explicit ValidationList(Worksheet& sheet);
  ~ValidationList();
  ValidationList(const ValidationList&) = delete;
  ValidationList& operator=(const ValidationList&) = delete;

  // The rule's complaint about `value` typed into `pos`, if it has one. The
  // value is what the cell would hold (a typed entry already read: "abc"
  // stays a text, "150" typed is the number 150). The rule's formulas are
  // computed with the value in the cell, and the cell is left as it was.
  std::optional<ValidationFailure> check(engine::CellPos pos, const Variant& value) const;

  // ---- for the files layer: the rules as they stand, read only ----
  const std::vector<ValidationRule>& rules() const { return rules_; }
  const ValidationRule* ruleAt(engine::CellPos pos) const;
  // The formula's text as the spreadsheet shows it for the cell `at`: a
  // formula printed again ("=$C$12" once a row went in above C11), a number
  // or a list of entries as it was given.
  std::string formulaText(const ValidationFormula& formula, engine::CellPos at) const;

  // ---- for Range.Validation ----
  // Raises 1004 when a cell of `rule.areas` already has a rule.
  void add(ValidationRule rule);
  // Takes the areas out of every rule; a rule with no cells left goes.
  void remove(const std::vector<engine::Area>& areas);
  ValidationRule* ruleAt(engine::CellPos pos);

 private:
  void applyEdit(const engine::StructureEdit& edit);

  Worksheet* sheet_;
  std::vector<ValidationRule> rules_;
  engine::Workbook::StructureListenerId listener_ = 0;
};

// The named arguments of Validation.Add.
struct ValidationAddOptions {
  XlDVType Type = xlValidateInputOnly;
  std::optional<XlDVAlertStyle> AlertStyle;           // xlValidAlertStop
  std::optional<XlFormatConditionOperator> Operator;  // xlBetween
  std::optional<std::string> Formula1;
  std::optional<std::string> Formula2;
};

// Range.Validation: the rule of a range's cells. Properties read and change
// the rule of the range's first cell (all of that rule's cells); reading or
// changing one where that cell has no rule raises 1004. Every change is
// refused with 1004 on a protected sheet.
class Validation {
 public:
  explicit Validation(host::Range range) : range_(std::move(range)) {}

  // Puts a new rule on the range's cells. Formula1 and Formula2 are a number
  // ("0", "150"), a formula ("=$C$11", "=R11C3") computed in the checked
  // cell, or for xlValidateList the entries separated by commas ("甲,乙").
  // Raises 1004 when a cell of the range already has a rule (Delete it
  // first) or a formula is missing or cannot be read.
  void Add(const ValidationAddOptions& options) const;
  // Takes the range's cells out of their rules; the rest of a rule stays.
  void Delete() const;

  XlDVType Type() const;
  XlDVAlertStyle AlertStyle() const;
  XlFormatConditionOperator Operator() const;
  std::string Formula1() const;
  std::string Formula2() const;

  bool IgnoreBlank() const;
  void IgnoreBlank(bool ignore) const;
  bool ShowInput() const;
  void ShowInput(bool show) const;
  bool ShowError() const;
  void ShowError(bool show) const;
  // Titles take up to 32 characters, messages up to 255.
  std::string ErrorTitle() const;
  void ErrorTitle(std::string_view title) const;
  std::string ErrorMessage() const;
  void ErrorMessage(std::string_view message) const;
  std::string InputTitle() const;
  void InputTitle(std::string_view title) const;
  std::string InputMessage() const;
  void InputMessage(std::string_view message) const;
  XlIMEMode IMEMode() const;
  void IMEMode(XlIMEMode mode) const;

 private:
  const ValidationRule& rule() const;
  // Checks that the sheet allows changes, changes the rule and marks the
  // workbook changed.
  template <class Change>
  void change(Change&& apply) const;

  host::Range range_;
};

}  // namespace tallowin::host
