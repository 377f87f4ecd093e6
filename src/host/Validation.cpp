// The validation rules of a sheet: adding and deleting them, moving them with
// structure edits, and Range.Validation. Checking a typed value against a
// rule is in ValidationCheck.cpp.
#include "host/Validation.h"

#include <algorithm>
#include <utility>

#include "engine/Address.h"
#include "engine/ReferenceAdjuster.h"
#include "engine/TextUtil.h"
#include "host/Application.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/TypedEntry.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::Area;
using engine::CellPos;

// The spreadsheet's limits on a rule's texts, in characters.
constexpr std::size_t kMaxTitleLength = 32;
constexpr std::size_t kMaxMessageLength = 255;
constexpr std::size_t kMaxListLength = 255;
// Joining pieces costs the square of their number; a rule cut into more
// pieces than this keeps them as they are.
constexpr std::size_t kMaxAreasToJoin = 64;

// ---- areas ----

// The cells of `area` outside `hole`, as at most four areas.
std::vector<Area> subtract(const Area& area, const Area& hole) {
  const std::optional<Area> common = engine::intersect(area, hole);
  if (!common) return {area};
  std::vector<Area> rest;
  if (area.top < common->top) rest.push_back({area.top, area.left, common->top - 1, area.right});
  if (common->bottom < area.bottom) rest.push_back({common->bottom + 1, area.left, area.bottom, area.right});
  if (area.left < common->left) rest.push_back({common->top, area.left, common->bottom, common->left - 1});
  if (common->right < area.right) rest.push_back({common->top, common->right + 1, common->bottom, area.right});
  return rest;
}

// The one rectangle two areas make together, if they do.
std::optional<Area> join(const Area& a, const Area& b) {
  if (a.contains(b)) return a;
  if (b.contains(a)) return b;
  if (a.left == b.left && a.right == b.right && (a.bottom + 1 == b.top || b.bottom + 1 == a.top))
    return Area{std::min(a.top, b.top), a.left, std::max(a.bottom, b.bottom), a.right};
  if (a.top == b.top && a.bottom == b.bottom && (a.right + 1 == b.left || b.right + 1 == a.left))
    return Area{a.top, std::min(a.left, b.left), a.bottom, std::max(a.right, b.right)};
  return std::nullopt;
}

// Joins pieces that make one rectangle again, so that deleting and moving
// parts of a rule does not leave it in ever more pieces.
void joinPieces(std::vector<Area>& areas) {
  if (areas.size() > kMaxAreasToJoin) return;
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < areas.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < areas.size() && !joined; ++j)
        if (const std::optional<Area> both = join(areas[i], areas[j])) {
          areas[i] = *both;
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
}

bool overlaps(const std::vector<Area>& a, const std::vector<Area>& b) {
  for (const Area& x : a)
    for (const Area& y : b)
      if (engine::intersect(x, y)) return true;
  return false;
}

// ---- structure edits ----

// Where a rule's cells are after the edit. A rule belongs to its cells, so
// the part of an area inside the band of a block edit moves with its cells
// and the rest stays (a reference would stay whole); deleted cells drop out.
std::vector<Area> movedAreas(const std::vector<Area>& areas, const engine::StructureEdit& edit) {
  const engine::StructureEdit::Axis axis = edit.axis();
  const Area band = axis.alongRows ? Area{1, axis.bandFirst, engine::kMaxRows, axis.bandLast}
                                   : Area{axis.bandFirst, 1, axis.bandLast, engine::kMaxCols};
  std::vector<Area> moved;
  for (const Area& area : areas) {
    const std::optional<Area> inside = engine::intersect(area, band);
    if (!inside) {
      moved.push_back(area);
      continue;
    }
    for (const Area& outside : subtract(area, band)) moved.push_back(outside);
    if (const std::optional<Area> shifted = edit.adjustArea(*inside)) moved.push_back(*shifted);
  }
  joinPieces(moved);
  return moved;
}

// Where the cell that is at `pos` after the edit was before it (for a cell
// the edit did not create).
CellPos positionBefore(const engine::StructureEdit& edit, CellPos pos) {
  const engine::StructureEdit::Axis axis = edit.axis();
  const std::int32_t cross = axis.alongRows ? pos.col : pos.row;
  if (cross < axis.bandFirst || cross > axis.bandLast) return pos;
  CellPos before = pos;
  std::int32_t& along = axis.alongRows ? before.row : before.col;
  if (axis.insert && along > axis.last)
    along -= axis.count();
  else if (!axis.insert && along >= axis.first)
    along += axis.count();
  return engine::isValidPos(before) ? before : pos;
}

// ---- reading Add's arguments ----

[[noreturn]] void refuse(const std::string& text) { throw Error(kRefused, text); }

std::string cellName(CellPos pos) { return engine::formatA1(Area::cell(pos), false); }

bool refersToOtherSheet(const engine::Expr& tree, engine::SheetId own) {
  if (tree.kind == engine::Expr::Kind::Ref && tree.sheet != engine::kNoSheet && tree.sheet != own) return true;
  return std::any_of(tree.children.begin(), tree.children.end(),
                     [&](const engine::ExprPtr& child) { return refersToOtherSheet(*child, own); });
}

bool usesTwoFormulas(XlFormatConditionOperator op) { return op == xlBetween || op == xlNotBetween; }

bool comparesNumbers(XlDVType type) {
  return type == xlValidateWholeNumber || type == xlValidateDecimal || type == xlValidateDate ||
         type == xlValidateTime || type == xlValidateTextLength;
}

// Reads Formula1 or Formula2 as the rule's type wants it; `name` is the
// argument's name for the refusal texts.
ValidationFormula readFormula(const Worksheet& sheet, XlDVType type, const std::string& text, CellPos anchor,
                              const char* name) {
  if (!engine::isValidUtf8(text)) refuse(std::string(name) + " 中有无效的字符");
  if (text.empty()) refuse(std::string(name) + " 不能为空");
  const engine::Workbook& book = sheet.Parent().engine();
  ValidationFormula formula{text, nullptr};
  if (formula.isFormula() || type == xlValidateCustom) {
    formula.tree = parseValueFormula(book, text, anchor, sheet.engine().id());
    if (sheet.Parent().Application().isVersion2000() && refersToOtherSheet(*formula.tree, sheet.engine().id()))
      refuse("数据有效性条件中不能使用对其他工作表或工作簿的引用");
    if (type == xlValidateList && formula.tree->kind == engine::Expr::Kind::Ref) {
      const std::optional<Area> source = engine::resolveArea(formula.tree->ref, anchor);
      if (source && source->rowCount() > 1 && source->colCount() > 1)
        refuse("列表的来源必须是用逗号分隔的数据，或是对单一行或单一列的引用");
    }
    return formula;
  }
  if (type == xlValidateList) {
    if (engine::codePointCount(text) > kMaxListLength) refuse("列表的数据不能超过 255 个字符");
    formula.tree = engine::Expr::makeText(text);
    return formula;
  }
  const Variant number = readTypedValue(text);
  if (!number.isNumber()) refuse(std::string(name) + "“" + text + "”不是数值，也不是以“=”开头的公式");
  formula.tree = engine::Expr::makeNumber(number.asNumber());
  return formula;
}

void checkRange(int value, int first, int last, const char* name) {
  if (value < first || value > last) refuse(std::string(name) + " 的值 " + std::to_string(value) + " 无效");
}

void checkUnprotected(const Worksheet& sheet) {
  // The spreadsheet refuses every change of validation on a protected sheet,
  // whatever the protection still allows.
  if (sheet.protection().contents) refuse("不能在受保护的工作表上更改数据有效性。请先撤消工作表保护。");
}

std::string checkedText(std::string_view text, std::size_t limit, const char* name) {
  if (!engine::isValidUtf8(text)) refuse(std::string(name) + " 中有无效的字符");
  if (engine::codePointCount(text) > limit)
    refuse(std::string(name) + " 不能超过 " + std::to_string(limit) + " 个字符");
  return std::string(text);
}

}  // namespace

// ---- ValidationRule ----

bool ValidationRule::covers(CellPos pos) const {
  return std::any_of(areas.begin(), areas.end(), [&](const Area& area) { return area.contains(pos); });
}

// ---- ValidationList ----

ValidationList::ValidationList(Worksheet& sheet) : sheet_(&sheet) {
  listener_ =
      sheet.Parent().engine().addStructureListener([this](const engine::StructureEdit& edit) { applyEdit(edit); });
}

ValidationList::~ValidationList() { sheet_->Parent().engine().removeStructureListener(listener_); }

const ValidationRule* ValidationList::ruleAt(CellPos pos) const {
  for (const ValidationRule& rule : rules_)
    if (rule.covers(pos)) return &rule;
  return nullptr;
}

ValidationRule* ValidationList::ruleAt(CellPos pos) {
  return const_cast<ValidationRule*>(std::as_const(*this).ruleAt(pos));
}

std::string ValidationList::formulaText(const ValidationFormula& formula, CellPos at) const {
  if (!formula.given() || !formula.isFormula() || !engine::isValidPos(at)) return formula.text;
  return "=" + sheet_->Parent().engine().printFormula(*formula.tree, engine::Notation::A1, at);
}

void ValidationList::add(ValidationRule rule) {
  for (const ValidationRule& existing : rules_)
    if (overlaps(rule.areas, existing.areas))
      refuse("区域中已有数据有效性规则，不能再添加。请先删除原有的规则（Validation.Delete）");
  joinPieces(rule.areas);
  rules_.push_back(std::move(rule));
}

void ValidationList::remove(const std::vector<Area>& areas) {
  for (ValidationRule& rule : rules_) {
    if (!overlaps(rule.areas, areas)) continue;
    std::vector<Area> rest = rule.areas;
    for (const Area& hole : areas) {
      std::vector<Area> cut;
      for (const Area& piece : rest)
        for (const Area& kept : subtract(piece, hole)) cut.push_back(kept);
      rest = std::move(cut);
    }
    joinPieces(rest);
    rule.areas = std::move(rest);
  }
  std::erase_if(rules_, [](const ValidationRule& rule) { return rule.areas.empty(); });
}

void ValidationList::applyEdit(const engine::StructureEdit& edit) {
  const engine::SheetId own = sheet_->engine().id();
  engine::ReferenceAdjuster adjuster(edit);
  for (ValidationRule& rule : rules_) {
    CellPos from = rule.anchor;
    CellPos to = rule.anchor;
    if (edit.sheet == own) {
      rule.areas = movedAreas(rule.areas, edit);
      if (rule.areas.empty()) continue;
      if (const std::optional<CellPos> moved = edit.moveCell(rule.anchor)) {
        to = *moved;
      } else {
        // The anchor was deleted: read the formulas from the rule's new
        // first cell, as that cell read them before the edit.
        to = rule.areas.front().topLeft();
        from = positionBefore(edit, to);
      }
    }
    rule.anchor = to;
    for (ValidationFormula* formula : {&rule.formula1, &rule.formula2})
      if (formula->given()) formula->tree = adjuster.adjust(formula->tree, own, from, to);
  }
  std::erase_if(rules_, [](const ValidationRule& rule) { return rule.areas.empty(); });
}

// ---- Range.Validation ----

host::Validation Range::Validation() const { return host::Validation(*this); }

void Validation::Add(const ValidationAddOptions& options) const {
  Worksheet& sheet = range_.Worksheet();
  checkUnprotected(sheet);
  checkRange(options.Type, xlValidateInputOnly, xlValidateCustom, "Type");
  ValidationRule rule;
  rule.areas = range_.areas();
  rule.anchor = range_.topLeft();
  rule.type = options.Type;
  rule.alertStyle = options.AlertStyle.value_or(xlValidAlertStop);
  rule.op = options.Operator.value_or(xlBetween);
  checkRange(rule.alertStyle, xlValidAlertStop, xlValidAlertInformation, "AlertStyle");
  checkRange(rule.op, xlBetween, xlLessEqual, "Operator");
  if (rule.type != xlValidateInputOnly) {
    if (!options.Formula1) refuse("这种数据有效性需要 Formula1");
    rule.formula1 = readFormula(sheet, rule.type, *options.Formula1, rule.anchor, "Formula1");
  }
  if (comparesNumbers(rule.type) && usesTwoFormulas(rule.op)) {
    if (!options.Formula2) refuse("“介于”和“未介于”需要 Formula2");
    rule.formula2 = readFormula(sheet, rule.type, *options.Formula2, rule.anchor, "Formula2");
  }
  sheet.validations().add(std::move(rule));
  sheet.Parent().changed();
}

void Validation::Delete() const {
  Worksheet& sheet = range_.Worksheet();
  checkUnprotected(sheet);
  sheet.validations().remove(range_.areas());
  sheet.Parent().changed();
}

const ValidationRule& Validation::rule() const {
  const ValidationRule* found = range_.Worksheet().validations().ruleAt(range_.topLeft());
  if (!found) refuse("单元格 " + cellName(range_.topLeft()) + " 没有数据有效性规则");
  return *found;
}

template <class Change>
void Validation::change(Change&& apply) const {
  Worksheet& sheet = range_.Worksheet();
  checkUnprotected(sheet);
  ValidationRule* found = sheet.validations().ruleAt(range_.topLeft());
  if (!found) refuse("单元格 " + cellName(range_.topLeft()) + " 没有数据有效性规则，请先用 Add 添加");
  apply(*found);
  sheet.Parent().changed();
}

XlDVType Validation::Type() const { return rule().type; }
XlDVAlertStyle Validation::AlertStyle() const { return rule().alertStyle; }
XlFormatConditionOperator Validation::Operator() const { return rule().op; }

std::string Validation::Formula1() const {
  return range_.Worksheet().validations().formulaText(rule().formula1, range_.topLeft());
}

std::string Validation::Formula2() const {
  return range_.Worksheet().validations().formulaText(rule().formula2, range_.topLeft());
}

bool Validation::IgnoreBlank() const { return rule().ignoreBlank; }
void Validation::IgnoreBlank(bool ignore) const {
  change([&](ValidationRule& r) { r.ignoreBlank = ignore; });
}

bool Validation::ShowInput() const { return rule().showInput; }
void Validation::ShowInput(bool show) const {
  change([&](ValidationRule& r) { r.showInput = show; });
}

bool Validation::ShowError() const { return rule().showError; }
void Validation::ShowError(bool show) const {
  change([&](ValidationRule& r) { r.showError = show; });
}

std::string Validation::ErrorTitle() const { return rule().errorTitle; }
void Validation::ErrorTitle(std::string_view title) const {
  std::string text = checkedText(title, kMaxTitleLength, "ErrorTitle");
  change([&](ValidationRule& r) { r.errorTitle = std::move(text); });
}

std::string Validation::ErrorMessage() const { return rule().errorMessage; }
void Validation::ErrorMessage(std::string_view message) const {
  std::string text = checkedText(message, kMaxMessageLength, "ErrorMessage");
  change([&](ValidationRule& r) { r.errorMessage = std::move(text); });
}

std::string Validation::InputTitle() const { return rule().inputTitle; }
void Validation::InputTitle(std::string_view title) const {
  std::string text = checkedText(title, kMaxTitleLength, "InputTitle");
  change([&](ValidationRule& r) { r.inputTitle = std::move(text); });
}

std::string Validation::InputMessage() const { return rule().inputMessage; }
void Validation::InputMessage(std::string_view message) const {
  std::string text = checkedText(message, kMaxMessageLength, "InputMessage");
  change([&](ValidationRule& r) { r.inputMessage = std::move(text); });
}

XlIMEMode Validation::IMEMode() const { return rule().imeMode; }
void Validation::IMEMode(XlIMEMode mode) const {
  checkRange(mode, xlIMEModeNoControl, xlIMEModeHangul, "IMEMode");
  change([&](ValidationRule& r) { r.imeMode = mode; });
}

}  // namespace tallowin::host
