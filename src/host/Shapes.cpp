#include "host/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/Address.h"
#include "engine/Coercion.h"
#include "engine/TextUtil.h"
#include "host/Application.h"
#include "host/Chart.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

// The spreadsheet keeps a scroll bar's Min, Max and value in 0..30000, and
// a list at most 32767 items long.
constexpr int kMaxScrollValue = 30000;
constexpr int kMaxListItems = 32767;
// Positions beyond this many points lie far outside any sheet.
constexpr double kMaxPoints = 1e7;
constexpr std::size_t kMaxShapeName = 255;

[[noreturn]] void refuse(const std::string& text) { throw Error(kRefused, text); }

void checkPoints(double points, const char* what) {
  if (!std::isfinite(points) || points < 0 || points > kMaxPoints)
    refuse(std::string(what) + "必须是 0 到 10000000 之间的磅值");
}

void checkBounds(const ShapeBounds& bounds) {
  checkPoints(bounds.left, "图形的左边距");
  checkPoints(bounds.top, "图形的上边距");
  checkPoints(bounds.width, "图形的宽度");
  checkPoints(bounds.height, "图形的高度");
}

// An address in A1 for a control's range: one area, optionally on a named
// sheet of the same workbook; "" for none.
ControlRange readControlRange(Worksheet& owner, std::string_view text) {
  ControlRange range;
  range.sheet = owner.engine().id();
  if (text.empty()) return range;
  engine::AddressList list = engineCall([&] { return engine::parseAddress(text, engine::Notation::A1); });
  if (list.areas.size() != 1) refuse("控件的区域只能是一个连续的区域：“" + std::string(text) + "”");
  if (list.sheet) {
    engine::Sheet* sheet = owner.Parent().engine().findSheet(*list.sheet);
    if (!sheet) refuse("找不到工作表“" + *list.sheet + "”");
    range.sheet = sheet->id();
    range.qualified = true;
  }
  range.area = list.areas.front();
  return range;
}

std::string controlRangeText(const engine::Workbook& book, const ControlRange& range) {
  if (!range.area) return {};
  const std::string address = engine::formatAddress({*range.area}, true);
  if (!range.qualified) return address;
  const engine::Sheet* sheet = book.sheetById(range.sheet);
  if (!sheet) return {};  // the sheet was deleted
  return engine::quoteSheetNameIfNeeded(sheet->name()) + "!" + address;
}

void adjust(ControlRange& range, const engine::StructureEdit& edit) {
  if (range.area && range.sheet == edit.sheet) range.area = edit.adjustArea(*range.area);
}

[[noreturn]] void refuseItem(const std::string& list, int index, int count) {
  refuse("列表“" + list + "”没有第 " + std::to_string(index) + " 项（共 " + std::to_string(count) + " 项）");
}

// A number brought into an int's range; what is not a number is 0.
int truncatedToInt(double number) {
  if (!std::isfinite(number)) return 0;
  return static_cast<int>(std::trunc(std::clamp(number, -1e9, 1e9)));
}

}  // namespace

// ---- Shape ----

Shape::Shape(Worksheet& sheet, std::string name, ShapeKind kind, const ShapeBounds& bounds)
    : sheet_(&sheet),
      name_(std::move(name)),
      kind_(kind),
      bounds_(bounds),
      printObject_(kind != ShapeKind::CommandButton) {}

Shape::~Shape() = default;

MsoShapeType Shape::Type() const {
  switch (kind_) {
    case ShapeKind::CommandButton: return msoOLEControlObject;
    case ShapeKind::Chart: return msoChart;
    case ShapeKind::DropDown:
    case ShapeKind::ScrollBar:
    case ShapeKind::ListBox: break;
  }
  return msoFormControl;
}

XlFormControl Shape::FormControlType() const {
  switch (kind_) {
    case ShapeKind::DropDown: return xlDropDown;
    case ShapeKind::ScrollBar: return xlScrollBar;
    case ShapeKind::ListBox: return xlListBox;
    case ShapeKind::CommandButton:
    case ShapeKind::Chart: break;
  }
  refuse("“" + name_ + "”不是窗体控件");
}

void Shape::Visible(bool visible) {
  checkChangeAllowed();
  visible_ = visible;
  changed();
}

void Shape::PrintObject(bool print) {
  checkChangeAllowed();
  printObject_ = print;
  changed();
}

void Shape::Left(double points) {
  checkChangeAllowed();
  checkPoints(points, "图形的左边距");
  bounds_.left = points;
  changed();
}

void Shape::Top(double points) {
  checkChangeAllowed();
  checkPoints(points, "图形的上边距");
  bounds_.top = points;
  changed();
}

void Shape::Width(double points) {
  checkChangeAllowed();
  checkPoints(points, "图形的宽度");
  bounds_.width = points;
  changed();
}

void Shape::Height(double points) {
  checkChangeAllowed();
  checkPoints(points, "图形的高度");
  bounds_.height = points;
  changed();
}

void Shape::Select() {
  if (!sheet_->isActive()) refuse("Shape 类的 Select 方法无效：工作表“" + sheet_->Name() + "”不是活动工作表");
  sheet_->view().selectedShape = name_;
  sheet_->Parent().Application().setActiveChart(nullptr);
}

void Shape::checkChangeAllowed() const { sheet_->checkDrawingObjects(); }

void Shape::checkOperable() const {
  if (!visible_) refuse("控件“" + name_ + "”是隐藏的，不能操作");
}

void Shape::unsupported(std::string_view member) const {
  throw Error(kNotSupported, "对象不支持该属性或方法：“" + name_ + "”没有 " + std::string(member));
}

void Shape::changed() const { sheet_->Parent().changed(); }

std::string Shape::Caption() const { unsupported("Caption"); }
void Shape::Caption(std::string_view) { unsupported("Caption"); }
std::string Shape::ListFillRange() const { unsupported("ListFillRange"); }
void Shape::ListFillRange(std::string_view) { unsupported("ListFillRange"); }
std::vector<std::string> Shape::List() const { unsupported("List"); }
std::string Shape::List(int) const { unsupported("List"); }
int Shape::ListCount() const { unsupported("ListCount"); }
int Shape::ListIndex() const { unsupported("ListIndex"); }
void Shape::ListIndex(int) { unsupported("ListIndex"); }
int Shape::DropDownLines() const { unsupported("DropDownLines"); }
void Shape::DropDownLines(int) { unsupported("DropDownLines"); }
int Shape::MultiSelect() const { unsupported("MultiSelect"); }
void Shape::MultiSelect(int) { unsupported("MultiSelect"); }
std::string Shape::LinkedCell() const { unsupported("LinkedCell"); }
void Shape::LinkedCell(std::string_view) { unsupported("LinkedCell"); }
int Shape::Value() const { unsupported("Value"); }
void Shape::Value(int) { unsupported("Value"); }
bool Shape::Display3DShading() const { unsupported("Display3DShading"); }
void Shape::Display3DShading(bool) { unsupported("Display3DShading"); }
int Shape::Min() const { unsupported("Min"); }
void Shape::Min(int) { unsupported("Min"); }
int Shape::Max() const { unsupported("Max"); }
void Shape::Max(int) { unsupported("Max"); }
int Shape::SmallChange() const { unsupported("SmallChange"); }
void Shape::SmallChange(int) { unsupported("SmallChange"); }
int Shape::LargeChange() const { unsupported("LargeChange"); }
void Shape::LargeChange(int) { unsupported("LargeChange"); }
host::Chart& Shape::Chart() { unsupported("Chart"); }
void Shape::Activate() { unsupported("Activate"); }
void Shape::userClick() { unsupported("单击"); }
void Shape::userSetValue(int) { unsupported("Value"); }
void Shape::structureEdited(const engine::StructureEdit&) {}

// ---- CommandButton ----

CommandButton::CommandButton(Worksheet& sheet, std::string name, std::string caption, const ShapeBounds& bounds)
    : Shape(sheet, std::move(name), ShapeKind::CommandButton, bounds), caption_(std::move(caption)) {}

void CommandButton::Caption(std::string_view caption) {
  checkChangeAllowed();
  caption_ = caption;
  changed();
}

void CommandButton::userClick() {
  checkOperable();
  if (WorkbookEvents* events = Parent().Parent().events()) events->ControlClicked(Parent(), Name());
}

// ---- LinkedControl ----

std::string LinkedControl::LinkedCell() const { return controlRangeText(Parent().Parent().engine(), linked_); }

void LinkedControl::LinkedCell(std::string_view address) {
  checkChangeAllowed();
  ControlRange range = readControlRange(Parent(), address);
  if (range.area && !range.area->isSingleCell()) refuse("链接单元格必须是一个单元格：“" + std::string(address) + "”");
  linked_ = range;
  changed();
}

int LinkedControl::Value() const {
  if (!linked_.area || !followsLinkedCell()) return valueFromNumber(value_);
  const engine::Sheet* sheet = Parent().Parent().engine().sheetById(linked_.sheet);
  if (!sheet) return valueFromNumber(value_);
  const Variant cell = engineCall([&] { return sheet->value(linked_.area->topLeft()); });
  return valueFromNumber(cell.isNumber() ? cell.asNumber() : 0);
}

void LinkedControl::Value(int value) {
  checkChangeAllowed();
  store(acceptedValue(value));
}

void LinkedControl::Display3DShading(bool shading) {
  checkChangeAllowed();
  shading_ = shading;
  changed();
}

void LinkedControl::userSetValue(int value) {
  checkOperable();
  store(acceptedValue(value));
  if (WorkbookEvents* events = Parent().Parent().events()) events->ControlChanged(Parent(), Name());
}

// The linked cell is written through the engine, past the sheet's
// protection: the user operates controls on protected sheets, so the cell
// takes the value even when it is locked (the workbook should leave it
// unlocked so the user can also type there). As in the spreadsheet, a form
// control writing its linked cell raises no SheetChange (unlike a write
// through a Range): the workbook hears of it through ControlChanged.
void LinkedControl::store(int value) {
  value_ = value;
  if (linked_.area && followsLinkedCell()) {
    if (engine::Sheet* sheet = Parent().Parent().engine().sheetById(linked_.sheet))
      engineCall([&] { sheet->setValue(linked_.area->topLeft(), Variant(static_cast<double>(value))); });
  }
  changed();
}

void LinkedControl::structureEdited(const engine::StructureEdit& edit) { adjust(linked_, edit); }

// ---- ListControl ----

std::string ListControl::ListFillRange() const { return controlRangeText(Parent().Parent().engine(), fill_); }

void ListControl::ListFillRange(std::string_view address) {
  checkChangeAllowed();
  ControlRange range = readControlRange(Parent(), address);
  if (range.area && range.area->rowCount() > kMaxListItems)
    refuse("列表最多只能有 " + std::to_string(kMaxListItems) + " 项：“" + std::string(address) + "”");
  fill_ = range;
  changed();
}

int ListControl::ListCount() const {
  if (!fill_.area || !Parent().Parent().engine().sheetById(fill_.sheet)) return 0;
  return static_cast<int>(std::min<std::int64_t>(fill_.area->rowCount(), kMaxListItems));
}

std::vector<std::string> ListControl::List() const {
  std::vector<std::string> items;
  const int count = ListCount();
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) items.push_back(List(i));
  return items;
}

std::string ListControl::List(int index) const {
  if (index < 1 || index > ListCount()) refuseItem(Name(), index, ListCount());
  const engine::Sheet* sheet = Parent().Parent().engine().sheetById(fill_.sheet);
  const Variant cell = engineCall([&] { return sheet->value({fill_.area->top + index - 1, fill_.area->left}); });
  if (cell.isError()) return std::string(engine::errorText(cell.asError()));
  return std::get<std::string>(engine::toText(cell));
}

// A number in the linked cell that names no item leaves nothing chosen.
int ListControl::valueFromNumber(double number) const {
  const int index = truncatedToInt(number);
  return index >= 1 && index <= ListCount() ? index : 0;
}

int ListControl::acceptedValue(int value) const {
  if (value < 0 || value > ListCount()) refuseItem(Name(), value, ListCount());
  return value;
}

void ListControl::structureEdited(const engine::StructureEdit& edit) {
  LinkedControl::structureEdited(edit);
  adjust(fill_, edit);
}

// ---- DropDown and ListBox ----

DropDown::DropDown(Worksheet& sheet, std::string name, const ShapeBounds& bounds)
    : ListControl(sheet, std::move(name), ShapeKind::DropDown, bounds) {}

void DropDown::DropDownLines(int lines) {
  checkChangeAllowed();
  if (lines < 1 || lines > kMaxListItems) refuse("下拉行数必须在 1 到 " + std::to_string(kMaxListItems) + " 之间");
  lines_ = lines;
  changed();
}

ListBox::ListBox(Worksheet& sheet, std::string name, const ShapeBounds& bounds)
    : ListControl(sheet, std::move(name), ShapeKind::ListBox, bounds) {}

void ListBox::MultiSelect(int mode) {
  checkChangeAllowed();
  if (mode != xlNone && mode != xlSimple && mode != xlExtended)
    refuse("MultiSelect 只能是 xlNone、xlSimple 或 xlExtended");
  multiSelect_ = mode;
  changed();
}

// ---- ScrollBar ----

namespace {

int checkedScrollValue(int value, const char* what) {
  if (value < 0 || value > kMaxScrollValue)
    refuse(std::string("滚动条的") + what + "必须在 0 到 " + std::to_string(kMaxScrollValue) + " 之间");
  return value;
}

}  // namespace

ScrollBar::ScrollBar(Worksheet& sheet, std::string name, const ShapeBounds& bounds)
    : LinkedControl(sheet, std::move(name), ShapeKind::ScrollBar, bounds) {}

void ScrollBar::Min(int value) {
  checkChangeAllowed();
  min_ = checkedScrollValue(value, "最小值");
  changed();
}

void ScrollBar::Max(int value) {
  checkChangeAllowed();
  max_ = checkedScrollValue(value, "最大值");
  changed();
}

void ScrollBar::SmallChange(int value) {
  checkChangeAllowed();
  if (value < 1) refuse("滚动条的步长必须在 1 到 30000 之间");
  smallChange_ = checkedScrollValue(value, "步长");
  changed();
}

void ScrollBar::LargeChange(int value) {
  checkChangeAllowed();
  if (value < 1) refuse("滚动条的页步长必须在 1 到 30000 之间");
  largeChange_ = checkedScrollValue(value, "页步长");
  changed();
}

int ScrollBar::valueFromNumber(double number) const { return acceptedValue(truncatedToInt(number)); }

int ScrollBar::acceptedValue(int value) const { return std::clamp(value, std::min(min_, max_), std::max(min_, max_)); }

// ---- ChartObject ----

ChartObject::ChartObject(Worksheet& sheet, std::string name, const ShapeBounds& bounds)
    : Shape(sheet, std::move(name), ShapeKind::Chart, bounds), chart_(std::make_unique<host::Chart>(*this)) {}

// The application must not keep pointing at a chart that is gone (its sheet
// was deleted).
ChartObject::~ChartObject() {
  Application& app = Parent().Parent().Application();
  if (app.isActiveChart(*chart_)) app.setActiveChart(nullptr);
}

void ChartObject::Activate() {
  if (!Parent().isActive()) refuse("ChartObject 类的 Activate 方法无效：工作表“" + Parent().Name() + "”不是活动工作表");
  Parent().Parent().Application().setActiveChart(chart_.get());
}

void ChartObject::structureEdited(const engine::StructureEdit& edit) { chart_->structureEdited(edit); }

// ---- Shapes ----

Shapes::Shapes(Worksheet& sheet) : sheet_(sheet) {
  listener_ = sheet_.Parent().engine().addStructureListener([this](const engine::StructureEdit& edit) {
    for (const auto& shape : shapes_) shape->structureEdited(edit);
  });
}

Shapes::~Shapes() { sheet_.Parent().engine().removeStructureListener(listener_); }

Shape* Shapes::find(std::string_view name) const {
  for (const auto& shape : shapes_)
    if (engine::equalsCaseless(shape->Name(), name)) return shape.get();
  return nullptr;
}

Shape& Shapes::operator()(std::string_view name) const {
  if (Shape* shape = find(name)) return *shape;
  throw Error(kSubscriptOutOfRange, "找不到名为“" + std::string(name) + "”的对象");
}

Shape& Shapes::operator()(int index) const {
  if (index < 1 || index > Count())
    throw Error(kSubscriptOutOfRange, "下标越界：工作表上没有第 " + std::to_string(index) + " 个图形");
  return *shapes_[static_cast<std::size_t>(index - 1)];
}

template <class T, class... Args>
T& Shapes::add(std::string name, const ShapeBounds& bounds, Args&&... args) {
  sheet_.checkDrawingObjects();
  if (name.empty() || name.size() > kMaxShapeName) refuse("图形的名称不能为空，也不能超过 255 个字节");
  if (find(name)) refuse("工作表“" + sheet_.Name() + "”上已经有名为“" + name + "”的图形");
  checkBounds(bounds);
  auto shape = std::make_unique<T>(sheet_, std::move(name), std::forward<Args>(args)..., bounds);
  T& added = *shape;
  shapes_.push_back(std::move(shape));
  sheet_.Parent().changed();
  return added;
}

CommandButton& Shapes::addCommandButton(std::string name, std::string caption, const ShapeBounds& bounds) {
  return add<CommandButton>(std::move(name), bounds, std::move(caption));
}

DropDown& Shapes::addDropDown(std::string name, const ShapeBounds& bounds) {
  return add<DropDown>(std::move(name), bounds);
}

ScrollBar& Shapes::addScrollBar(std::string name, const ShapeBounds& bounds) {
  return add<ScrollBar>(std::move(name), bounds);
}

ListBox& Shapes::addListBox(std::string name, const ShapeBounds& bounds) {
  return add<ListBox>(std::move(name), bounds);
}

ChartObject& Shapes::addChart(std::string name, const ShapeBounds& bounds) {
  return add<ChartObject>(std::move(name), bounds);
}

// ---- the Worksheet's members for its objects ----

host::Shapes& Worksheet::Shapes() { return *shapes_; }

host::Shape& Worksheet::Control(std::string_view name) { return (*shapes_)(name); }

host::ChartObject& Worksheet::ChartObjects(std::string_view name) {
  auto* chart = dynamic_cast<ChartObject*>(&(*shapes_)(name));
  if (!chart) throw Error(kSubscriptOutOfRange, "找不到名为“" + std::string(name) + "”的图表");
  return *chart;
}

}  // namespace tallowin::host
