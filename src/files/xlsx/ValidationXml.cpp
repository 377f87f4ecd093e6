#include "files/xlsx/ValidationXml.h"

#include <array>

#include "engine/Error.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/RefText.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "host/Error.h"
#include "host/Validation.h"

namespace tallowin::files::xlsx {
namespace {

using namespace host;  // the Xl… constants

constexpr std::array<std::pair<XlDVType, std::string_view>, 8> kTypes = {{
    {xlValidateInputOnly, "none"},
    {xlValidateWholeNumber, "whole"},
    {xlValidateDecimal, "decimal"},
    {xlValidateList, "list"},
    {xlValidateDate, "date"},
    {xlValidateTime, "time"},
    {xlValidateTextLength, "textLength"},
    {xlValidateCustom, "custom"},
}};
constexpr std::array<std::pair<XlDVAlertStyle, std::string_view>, 3> kAlertStyles = {{
    {xlValidAlertStop, "stop"},
    {xlValidAlertWarning, "warning"},
    {xlValidAlertInformation, "information"},
}};
constexpr std::array<std::pair<XlFormatConditionOperator, std::string_view>, 8> kOperators = {{
    {xlBetween, "between"},
    {xlNotBetween, "notBetween"},
    {xlEqual, "equal"},
    {xlNotEqual, "notEqual"},
    {xlGreater, "greaterThan"},
    {xlLess, "lessThan"},
    {xlGreaterEqual, "greaterThanOrEqual"},
    {xlLessEqual, "lessThanOrEqual"},
}};
constexpr std::array<std::pair<XlIMEMode, std::string_view>, 11> kImeModes = {{
    {xlIMEModeNoControl, "noControl"},
    {xlIMEModeOn, "on"},
    {xlIMEModeOff, "off"},
    {xlIMEModeDisable, "disabled"},
    {xlIMEModeHiragana, "hiragana"},
    {xlIMEModeKatakana, "fullKatakana"},
    {xlIMEModeKatakanaHalf, "halfKatakana"},
    {xlIMEModeAlphaFull, "fullAlpha"},
    {xlIMEModeAlpha, "halfAlpha"},
    {xlIMEModeHangulFull, "fullHangul"},
    {xlIMEModeHangul, "halfHangul"},
}};

template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [e, name] : table)
    if (e == value) return name;
  return table.front().second;
}

template <class E, std::size_t N>
E valueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
  for (const auto& [e, n] : table)
    if (n == name) return e;
  return table.front().first;
}

std::string quotedList(std::string_view items) {
  std::string out = "\"";
  for (char c : items) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

// The formula as the file keeps it, seen from `origin`.
std::string fileFormula(const engine::Workbook& book, const ValidationFormula& formula, engine::CellPos origin) {
  const engine::Expr& tree = *formula.tree;
  if (!formula.isFormula()) {
    if (tree.kind == engine::Expr::Kind::Number) return numberText(tree.number);
    if (tree.kind == engine::Expr::Kind::Text) return quotedList(tree.text);
  }
  return formulaForFile(book, tree, origin);
}

// The text a reader gives back for the formula written as `file`.
std::string textReadBack(const ValidationFormula& formula, const std::string& file) {
  if (!formula.isFormula() && formula.tree->kind == engine::Expr::Kind::Text) return formula.tree->text;
  if (!formula.isFormula() && formula.tree->kind == engine::Expr::Kind::Number) return file;
  return "=" + file;
}

}  // namespace

void writeDataValidations(SheetWriteContext& context) {
  const std::vector<ValidationRule>& rules = context.sheet.validations().rules();
  if (rules.empty()) return;
  XmlWriter& xml = context.xml;
  xml.start("dataValidations");
  xml.attr("count", rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ValidationRule& rule = rules[i];
    const engine::CellPos origin = rule.areas.front().topLeft();
    xml.start("dataValidation");
    if (rule.type != xlValidateInputOnly) xml.attr("type", nameOf(kTypes, rule.type));
    if (rule.alertStyle != xlValidAlertStop) xml.attr("errorStyle", nameOf(kAlertStyles, rule.alertStyle));
    if (rule.imeMode != xlIMEModeNoControl) xml.attr("imeMode", nameOf(kImeModes, rule.imeMode));
    if (rule.op != xlBetween) xml.attr("operator", nameOf(kOperators, rule.op));
    xml.attrBool("allowBlank", rule.ignoreBlank);
    xml.attrBool("showInputMessage", rule.showInput);
    xml.attrBool("showErrorMessage", rule.showError);
    if (!rule.errorTitle.empty()) xml.attr("errorTitle", rule.errorTitle);
    if (!rule.errorMessage.empty()) xml.attr("error", rule.errorMessage);
    if (!rule.inputTitle.empty()) xml.attr("promptTitle", rule.inputTitle);
    if (!rule.inputMessage.empty()) xml.attr("prompt", rule.inputMessage);
    xml.attr("sqref", areaListRef(rule.areas));

    // The texts as given to Add, and the anchor, where the file's reading
    // would not give them back.
    std::string texts[2];
    bool exact = rule.anchor == origin;
    const ValidationFormula* formulas[2] = {&rule.formula1, &rule.formula2};
    for (std::size_t k = 0; k < 2; ++k) {
      if (!formulas[k]->given()) continue;
      texts[k] = fileFormula(context.book.engine(), *formulas[k], origin);
      xml.element(k == 0 ? "formula1" : "formula2", texts[k]);
      exact = exact && textReadBack(*formulas[k], texts[k]) == formulas[k]->text;
    }
    xml.end();
    if (!exact) {
      XmlWriter& extras = context.extras;
      extras.start("validation");
      extras.attr("index", i);
      extras.attr("anchor", cellRef(rule.anchor));
      if (rule.formula1.given()) extras.attr("formula1", rule.formula1.text);
      if (rule.formula2.given()) extras.attr("formula2", rule.formula2.text);
      extras.end();
    }
  }
  xml.end();
}

namespace {

// A formula of a rule from the file; nullopt when it cannot be read.
std::optional<ValidationFormula> readFormula(const engine::Workbook& book, XlDVType type, const std::string& file,
                                             engine::CellPos origin, std::string& why) {
  ValidationFormula formula;
  if (type == xlValidateList && file.size() >= 2 && file.front() == '"' && file.back() == '"') {
    std::string items;
    for (std::size_t i = 1; i + 1 < file.size(); ++i) {
      items += file[i];
      if (file[i] == '"' && i + 2 < file.size() && file[i + 1] == '"') ++i;
    }
    formula.text = items;
    formula.tree = engine::Expr::makeText(items);
    return formula;
  }
  if (type != xlValidateCustom)
    if (const auto number = parseXmlNumber(file)) {
      formula.text = file;
      formula.tree = engine::Expr::makeNumber(*number);
      return formula;
    }
  try {
    formula.tree = book.parseFormula(formulaFromFile(file), engine::Notation::A1, origin);
    formula.text = "=" + file;
    return formula;
  } catch (const engine::EngineError& error) {
    why = error.what();
    return std::nullopt;
  }
}

}  // namespace

void readDataValidations(const pugi::xml_node& worksheet, SheetReadContext& context) {
  // The spreadsheet keeps rules that refer to other sheets in an extension
  // of its own, which we do not read.
  forEachChild(child(worksheet, "extLst"), "ext", [&](const pugi::xml_node& ext) {
    if (child(ext, "dataValidations"))
      context.report.unsupported(context.sheetLabel() + "中引用其他工作表的数据有效性");
  });
  const pugi::xml_node list = child(worksheet, "dataValidations");
  if (!list) return;
  std::vector<pugi::xml_node> extras;
  forEachChild(context.extras, "validation", [&](const pugi::xml_node& node) { extras.push_back(node); });
  const engine::Workbook& book = context.book.engine();

  std::size_t index = 0;
  forEachChild(list, "dataValidation", [&](const pugi::xml_node& node) {
    const std::size_t position = index++;
    if (position >= context.limits.maxValidations) return;
    ValidationRule rule;
    const auto areas = parseAreaList(value(node, "sqref"), context.limits.maxAreasPerList);
    if (!areas) {
      context.report.note(context.sheetLabel() + "有一条数据有效性规则的区域无效，没有读入");
      return;
    }
    rule.areas = *areas;
    rule.anchor = rule.areas.front().topLeft();
    rule.type = valueOf(kTypes, value(node, "type"));
    rule.alertStyle = valueOf(kAlertStyles, value(node, "errorStyle"));
    rule.op = valueOf(kOperators, value(node, "operator"));
    rule.imeMode = valueOf(kImeModes, value(node, "imeMode"));
    rule.ignoreBlank = parseXmlBool(value(node, "allowBlank")).value_or(false);
    rule.showInput = parseXmlBool(value(node, "showInputMessage")).value_or(false);
    rule.showError = parseXmlBool(value(node, "showErrorMessage")).value_or(false);
    rule.errorTitle = unescapeText(value(node, "errorTitle"));
    rule.errorMessage = unescapeText(value(node, "error"));
    rule.inputTitle = unescapeText(value(node, "promptTitle"));
    rule.inputMessage = unescapeText(value(node, "prompt"));

    pugi::xml_node extra;
    for (const pugi::xml_node& candidate : extras)
      if (parseXmlInt(value(candidate, "index")) == static_cast<std::int64_t>(position)) extra = candidate;
    const engine::CellPos origin = rule.anchor;
    if (const auto anchor = parseCellRef(value(extra, "anchor"))) rule.anchor = *anchor;

    ValidationFormula* formulas[2] = {&rule.formula1, &rule.formula2};
    const char* elements[2] = {"formula1", "formula2"};
    const char* exactTexts[2] = {"formula1", "formula2"};
    for (std::size_t k = 0; k < 2; ++k) {
      const pugi::xml_node element = child(node, elements[k]);
      if (!element || rule.type == xlValidateInputOnly) continue;
      std::string why;
      const auto formula = readFormula(book, rule.type, elementText(element), origin, why);
      if (!formula) {
        context.report.note(context.sheetLabel() + "有一条数据有效性规则的公式无法读取，没有读入：" + why);
        return;
      }
      *formulas[k] = *formula;
      if (const pugi::xml_attribute exact = extra.attribute(exactTexts[k]))
        formulas[k]->text = unescapeText(exact.value());
    }
    try {
      context.sheet.validations().add(std::move(rule));
    } catch (const host::Error& error) {
      context.report.note(context.sheetLabel() + "有一条数据有效性规则没有读入：" + error.what());
    }
  });
}

}  // namespace tallowin::files::xlsx
