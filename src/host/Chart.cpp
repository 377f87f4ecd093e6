#include "host/Chart.h"

#include <cmath>
#include <variant>

#include "engine/Coercion.h"
#include "engine/ReferenceAdjuster.h"
#include "host/Application.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/Shapes.h"
#include "host/TypedEntry.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

// A series of the spreadsheet holds at most this many points.
constexpr std::int64_t kMaxPoints = 32000;
// Series formulas are read and computed as if they stood in A1.
constexpr engine::CellPos kSeriesOrigin{1, 1};

[[noreturn]] void refuse(const std::string& text) { throw Error(kRefused, text); }

// A formula a series can draw from: a reference, a defined name (the
// chart's sheet's own or the workbook's, as the series is computed), or a
// range between them, in parentheses or not.
bool isReferenceFormula(const engine::Expr& tree, const engine::Workbook& book, engine::SheetId sheet) {
  using Kind = engine::Expr::Kind;
  switch (tree.kind) {
    case Kind::Ref: return true;
    case Kind::Name: return book.findName(tree.text, tree.sheet == engine::kNoSheet ? sheet : tree.sheet) != nullptr;
    case Kind::Paren: return isReferenceFormula(*tree.children.front(), book, sheet);
    case Kind::Binary:
      return tree.binaryOp == engine::BinaryOp::Range && isReferenceFormula(*tree.children[0], book, sheet) &&
             isReferenceFormula(*tree.children[1], book, sheet);
    default: return false;
  }
}

engine::Workbook& bookOf(const Chart& chart) { return chart.sheet().Parent().engine(); }

// The cells a series formula reads, in rows then columns; a formula that
// gives a value instead of a reference stands for that one value, an error
// for nothing.
std::vector<Variant> seriesCells(const Chart& chart, const engine::ExprPtr& tree) {
  std::vector<Variant> cells;
  if (!tree) return cells;
  engine::Workbook& book = bookOf(chart);
  const engine::SheetId sheetId = chart.sheet().engine().id();
  const engine::EvalResult result = engineCall([&] { return book.evaluate(*tree, sheetId, kSeriesOrigin); });
  if (const auto* value = std::get_if<Variant>(&result)) {
    if (!value->isError()) cells.push_back(*value);
    return cells;
  }
  if (const auto* array = std::get_if<engine::ArrayPtr>(&result)) {  // ={1,2,3}
    for (const Variant& element : (*array)->values)
      if (!element.isError()) cells.push_back(element);
    return cells;
  }
  const auto& ref = std::get<engine::Reference>(result);
  const engine::Sheet* sheet = book.sheetById(ref.sheet);
  if (!sheet) return cells;
  if (ref.area.cellCount() > kMaxPoints) refuse("图表的数据系列最多只能有 " + std::to_string(kMaxPoints) + " 个数据点");
  cells.reserve(static_cast<std::size_t>(ref.area.cellCount()));
  for (std::int32_t r = ref.area.top; r <= ref.area.bottom; ++r)
    for (std::int32_t c = ref.area.left; c <= ref.area.right; ++c)
      cells.push_back(engineCall([&] { return sheet->value({r, c}); }));
  return cells;
}

std::string labelText(const Variant& value) {
  if (value.isError()) return std::string(engine::errorText(value.asError()));
  return std::get<std::string>(engine::toText(value));
}

}  // namespace

// ---- PlotArea and ChartTitle ----

void PlotArea::Select() { chart_.select(ChartElement::PlotArea); }

void ChartTitle::Text(std::string_view text) {
  chart_.checkChangeAllowed();
  text_ = text;
  chart_.changed();
}

// ---- Series ----

void Series::Name(std::string_view name) {
  chart_.checkChangeAllowed();
  name_ = name;
  chart_.changed();
}

engine::ExprPtr Series::readFormula(std::string_view formula) const {
  if (formula.empty()) return nullptr;
  if (formula.front() != '=') refuse("数据系列的公式必须以“=”开头：“" + std::string(formula) + "”");
  const engine::Workbook& book = bookOf(chart_);
  const engine::SheetId sheet = chart_.sheet().engine().id();
  engine::ExprPtr tree = parseValueFormula(book, formula, kSeriesOrigin, sheet);
  if (!isReferenceFormula(*tree, book, sheet))
    refuse("数据系列的公式必须是单元格引用或已定义的名称：“" + std::string(formula) + "”");
  return tree;
}

void Series::Values(std::string_view formula) {
  chart_.checkChangeAllowed();
  values_ = readFormula(formula);
  chart_.changed();
}

void Series::XValues(std::string_view formula) {
  chart_.checkChangeAllowed();
  xValues_ = readFormula(formula);
  chart_.changed();
}

std::string Series::formulaText(const engine::ExprPtr& tree, engine::Notation notation) const {
  if (!tree) return {};
  return "=" + bookOf(chart_).printFormula(*tree, notation, kSeriesOrigin);
}

std::string Series::valuesText(engine::Notation notation) const { return formulaText(values_, notation); }

std::string Series::xValuesText(engine::Notation notation) const { return formulaText(xValues_, notation); }

std::vector<std::optional<double>> Series::evaluatedValues() const {
  std::vector<std::optional<double>> points;
  for (const Variant& cell : seriesCells(chart_, values_))
    points.push_back(cell.isNumber() ? std::optional<double>(cell.asNumber()) : std::nullopt);
  return points;
}

std::vector<std::string> Series::evaluatedXValues() const {
  std::vector<std::string> labels;
  if (xValues_) {
    for (const Variant& cell : seriesCells(chart_, xValues_)) labels.push_back(labelText(cell));
    return labels;
  }
  const std::size_t count = seriesCells(chart_, values_).size();
  for (std::size_t i = 1; i <= count; ++i) labels.push_back(std::to_string(i));
  return labels;
}

namespace {

std::optional<engine::Reference> referenceOf(const Chart& chart, const engine::ExprPtr& tree) {
  if (!tree) return std::nullopt;
  engine::Workbook& book = bookOf(chart);
  const engine::SheetId sheetId = chart.sheet().engine().id();
  const engine::EvalResult result = engineCall([&] { return book.evaluate(*tree, sheetId, kSeriesOrigin); });
  const auto* ref = std::get_if<engine::Reference>(&result);
  if (!ref || !book.sheetById(ref->sheet)) return std::nullopt;
  return *ref;
}

}  // namespace

std::optional<engine::Reference> Series::valuesReference() const { return referenceOf(chart_, values_); }
std::optional<engine::Reference> Series::xValuesReference() const { return referenceOf(chart_, xValues_); }

// Like a defined name's, a series formula's references are seen from A1.
void Series::structureEdited(const engine::StructureEdit& edit) {
  engine::ReferenceAdjuster adjuster(edit);
  const engine::SheetId sheetId = chart_.sheet().engine().id();
  if (values_) values_ = adjuster.adjust(values_, sheetId, kSeriesOrigin, kSeriesOrigin);
  if (xValues_) xValues_ = adjuster.adjust(xValues_, sheetId, kSeriesOrigin, kSeriesOrigin);
}

// ---- SeriesCollection ----

host::Series& SeriesCollection::operator()(int index) const {
  if (index < 1 || index > Count())
    throw Error(kSubscriptOutOfRange, "下标越界：图表没有第 " + std::to_string(index) + " 个数据系列");
  return *series_[static_cast<std::size_t>(index - 1)];
}

host::Series& SeriesCollection::NewSeries() {
  chart_.checkChangeAllowed();
  series_.push_back(std::make_unique<host::Series>(chart_, "系列" + std::to_string(series_.size() + 1)));
  chart_.changed();
  return *series_.back();
}

void SeriesCollection::structureEdited(const engine::StructureEdit& edit) {
  for (const auto& series : series_) series->structureEdited(edit);
}

// ---- Axis ----

void Axis::checkValueScale(const char* member) const {
  if (type_ == xlValue || chart_.ChartType() == xlXYScatter) return;
  refuse(std::string("分类轴没有 ") + member + " 属性");
}

void Axis::checkChange(const char* member) const {
  chart_.checkChangeAllowed();
  checkValueScale(member);
}

void Axis::checkBound(double value, const char* member) const {
  checkChange(member);
  if (!std::isfinite(value)) refuse(std::string(member) + " 必须是一个数");
  if (scaleType_ == xlScaleLogarithmic && value <= 0) refuse("对数刻度的坐标轴只能取正数");
}

void Axis::setUnit(ScaleValue& unit, double value, const char* member) {
  checkChange(member);
  if (!std::isfinite(value) || value <= 0) refuse(std::string(member) + " 必须是正数");
  unit = {value, false};
  chart_.changed();
}

double Axis::MinimumScale() const {
  checkValueScale("MinimumScale");
  return minimum_.value;
}
// A fixed minimum stays below a fixed maximum.
void Axis::MinimumScale(double value) {
  checkBound(value, "MinimumScale");
  if (!maximum_.isAuto && value >= maximum_.value) refuse("坐标轴的最小值必须小于最大值");
  minimum_ = {value, false};
  chart_.changed();
}
bool Axis::MinimumScaleIsAuto() const {
  checkValueScale("MinimumScaleIsAuto");
  return minimum_.isAuto;
}
void Axis::MinimumScaleIsAuto(bool isAuto) {
  checkChange("MinimumScaleIsAuto");
  minimum_.isAuto = isAuto;
  chart_.changed();
}

double Axis::MaximumScale() const {
  checkValueScale("MaximumScale");
  return maximum_.value;
}
void Axis::MaximumScale(double value) {
  checkBound(value, "MaximumScale");
  if (!minimum_.isAuto && value <= minimum_.value) refuse("坐标轴的最大值必须大于最小值");
  maximum_ = {value, false};
  chart_.changed();
}
bool Axis::MaximumScaleIsAuto() const {
  checkValueScale("MaximumScaleIsAuto");
  return maximum_.isAuto;
}
void Axis::MaximumScaleIsAuto(bool isAuto) {
  checkChange("MaximumScaleIsAuto");
  maximum_.isAuto = isAuto;
  chart_.changed();
}

double Axis::MinorUnit() const {
  checkValueScale("MinorUnit");
  return minorUnit_.value;
}
void Axis::MinorUnit(double value) { setUnit(minorUnit_, value, "MinorUnit"); }
bool Axis::MinorUnitIsAuto() const {
  checkValueScale("MinorUnitIsAuto");
  return minorUnit_.isAuto;
}
void Axis::MinorUnitIsAuto(bool isAuto) {
  checkChange("MinorUnitIsAuto");
  minorUnit_.isAuto = isAuto;
  chart_.changed();
}

double Axis::MajorUnit() const {
  checkValueScale("MajorUnit");
  return majorUnit_.value;
}
void Axis::MajorUnit(double value) { setUnit(majorUnit_, value, "MajorUnit"); }
bool Axis::MajorUnitIsAuto() const {
  checkValueScale("MajorUnitIsAuto");
  return majorUnit_.isAuto;
}
void Axis::MajorUnitIsAuto(bool isAuto) {
  checkChange("MajorUnitIsAuto");
  majorUnit_.isAuto = isAuto;
  chart_.changed();
}

XlScaleType Axis::ScaleType() const {
  checkValueScale("ScaleType");
  return scaleType_;
}

// A fixed bound that a logarithmic scale cannot show becomes automatic.
void Axis::ScaleType(XlScaleType type) {
  checkChange("ScaleType");
  if (type != xlScaleLinear && type != xlScaleLogarithmic)
    refuse("ScaleType 只能是 xlScaleLinear 或 xlScaleLogarithmic");
  scaleType_ = type;
  if (type == xlScaleLogarithmic)
    for (ScaleValue* bound : {&minimum_, &maximum_})
      if (bound->value <= 0) bound->isAuto = true;
  chart_.changed();
}

XlDisplayUnit Axis::DisplayUnit() const {
  checkValueScale("DisplayUnit");
  return displayUnit_;
}

void Axis::DisplayUnit(XlDisplayUnit unit) {
  checkChange("DisplayUnit");
  switch (unit) {
    case xlNone:
    case xlHundreds:
    case xlThousands:
    case xlTenThousands:
    case xlHundredThousands:
    case xlMillions: break;
    default: refuse("不支持这种显示单位");
  }
  displayUnit_ = unit;
  chart_.changed();
}

void Axis::Crosses(XlAxisCrosses crosses) {
  chart_.checkChangeAllowed();
  switch (crosses) {
    case xlAxisCrossesAutomatic:
    case xlAxisCrossesCustom:
    case xlAxisCrossesMaximum:
    case xlAxisCrossesMinimum: break;
    default: refuse("不支持这种坐标轴交叉方式");
  }
  crosses_ = crosses;
  chart_.changed();
}

void Axis::CrossesAt(double value) {
  chart_.checkChangeAllowed();
  if (!std::isfinite(value)) refuse("CrossesAt 必须是一个数");
  crossesAt_ = value;
  crosses_ = xlAxisCrossesCustom;
  chart_.changed();
}

void Axis::ReversePlotOrder(bool reverse) {
  chart_.checkChangeAllowed();
  reversePlotOrder_ = reverse;
  chart_.changed();
}

void Axis::Select() { chart_.select(type_ == xlValue ? ChartElement::ValueAxis : ChartElement::CategoryAxis); }

// ---- Chart ----

Chart::Chart(ChartObject& owner) : owner_(owner) {}

Chart::~Chart() = default;

host::Worksheet& Chart::sheet() const { return owner_.Parent(); }

host::Axis& Chart::Axes(XlAxisType type) {
  switch (type) {
    case xlCategory: return categoryAxis_;
    case xlValue: return valueAxis_;
    case xlSeriesAxis: break;
  }
  refuse("这个图表没有这种坐标轴");
}

void Chart::HasTitle(bool hasTitle) {
  checkChangeAllowed();
  if (hasTitle && !title_) title_ = std::make_unique<host::ChartTitle>(*this);
  if (!hasTitle) title_.reset();
  changed();
}

host::ChartTitle& Chart::ChartTitle() {
  if (!title_) refuse("图表没有标题：请先设置 HasTitle");
  return *title_;
}

void Chart::ChartType(XlChartType type) {
  checkChangeAllowed();
  switch (type) {
    case xlArea:
    case xlLine:
    case xlPie:
    case xlColumnClustered:
    case xlBarClustered:
    case xlLineMarkers:
    case xlXYScatter: break;
    default: refuse("不支持这种图表类型");
  }
  chartType_ = type;
  changed();
}

void Chart::select(ChartElement element) {
  if (!sheet().Parent().Application().isActiveChart(*this))
    refuse("不能选定图表“" + owner_.Name() + "”中的对象：请先激活这个图表");
  selected_ = element;
}

void Chart::checkChangeAllowed() const { sheet().checkDrawingObjects(); }

void Chart::changed() const { sheet().Parent().changed(); }

}  // namespace tallowin::host
