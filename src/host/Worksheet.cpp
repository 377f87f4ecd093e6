#include "host/Worksheet.h"

#include "engine/Address.h"
#include "engine/TextUtil.h"
#include "host/Application.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/PageSetup.h"
#include "host/Shapes.h"
#include "host/Validation.h"
#include "host/Workbook.h"

namespace tallowin::host {
namespace {

constexpr const char* kLockedCellText =
    "您试图更改的单元格或图表在受保护的工作表中。若要进行更改，请先撤消工作表保护。";
constexpr const char* kProtectedSheetText = "不能在受保护的工作表上使用此命令。请先撤消工作表保护。";
constexpr const char* kWrongPasswordText =
    "您所提供的密码不正确。请确认 Caps Lock 键是否处于关闭状态，并确保使用了正确的大小写。";

// Checking every cell of a huge area one by one would take too long; such an
// area always holds locked cells of a protected sheet in practice.
constexpr std::int64_t kMaxCheckedCells = 1'000'000;

[[noreturn]] void refuse(const char* text) { throw Error(kRefused, text); }

}  // namespace

Worksheet::Worksheet(host::Workbook& book, engine::Sheet& sheet)
    : book_(book),
      sheet_(sheet),
      shapes_(std::make_unique<host::Shapes>(*this)),
      pageSetup_(std::make_unique<host::PageSetup>(*this)),
      validations_(std::make_unique<ValidationList>(*this)) {}

Worksheet::~Worksheet() = default;

const std::string& Worksheet::Name() const { return sheet_.name(); }

void Worksheet::Name(std::string_view name) {
  engineCall([&] { book_.engine().renameSheet(sheet_, name); });
  book_.changed();
}

void Worksheet::Select() {
  Application& app = book_.Application();
  app.setActiveWorkbook(&book_);
  app.setActiveChart(nullptr);
  book_.setActiveSheet(*this);
}

void Worksheet::Activate() { Select(); }

bool Worksheet::isActive() const {
  Application& app = book_.Application();
  return app.hasActiveWorkbook() && &app.ActiveWorkbook() == &book_ && &book_.activeSheet() == this;
}

// ---- protection ----

void Worksheet::Protect(const ProtectOptions& options) {
  if (book_.Application().isVersion2000() && options.hasAllowOptions())
    throw Error(448, "命名参数找不到：这一版本的 Protect 不接受 Allow 开头的参数");
  if (protection_.isProtected() && !protection_.password.empty() &&
      !protection_.password.matches(options.Password.value_or("")))
    throw Error(kRefused, kWrongPasswordText);
  protection_ = SheetProtection::from(options);
  book_.changed();
}

void Worksheet::Unprotect(const std::optional<std::string>& password) {
  if (!protection_.isProtected()) return;
  if (!protection_.password.empty() && !protection_.password.matches(password.value_or("")))
    throw Error(kRefused, kWrongPasswordText);
  protection_ = SheetProtection{};
  book_.changed();
}

void Worksheet::setProtection(SheetProtection protection) { protection_ = std::move(protection); }

void Worksheet::checkCellsWritable(std::span<const engine::Area> areas) const {
  if (!protection_.contents) return;
  for (const engine::Area& area : areas) {
    if (area.cellCount() > kMaxCheckedCells) refuse(kLockedCellText);
    for (std::int32_t c = area.left; c <= area.right; ++c)
      for (std::int32_t r = area.top; r <= area.bottom; ++r)
        if (sheet_.formatAt({r, c}).locked) refuse(kLockedCellText);
  }
}

void Worksheet::checkFormattingCells() const {
  if (protection_.contents && !protection_.allowFormattingCells) refuse(kProtectedSheetText);
}
void Worksheet::checkFormattingColumns() const {
  if (protection_.contents && !protection_.allowFormattingColumns) refuse(kProtectedSheetText);
}
void Worksheet::checkFormattingRows() const {
  if (protection_.contents && !protection_.allowFormattingRows) refuse(kProtectedSheetText);
}
void Worksheet::checkInsertingColumns() const {
  if (protection_.contents && !protection_.allowInsertingColumns) refuse(kProtectedSheetText);
}
void Worksheet::checkInsertingRows() const {
  if (protection_.contents && !protection_.allowInsertingRows) refuse(kProtectedSheetText);
}
void Worksheet::checkDeletingColumns() const {
  if (protection_.contents && !protection_.allowDeletingColumns) refuse(kProtectedSheetText);
}
void Worksheet::checkDeletingRows() const {
  if (protection_.contents && !protection_.allowDeletingRows) refuse(kProtectedSheetText);
}
void Worksheet::checkSorting() const {
  if (protection_.contents && !protection_.allowSorting) refuse(kProtectedSheetText);
}
void Worksheet::checkDrawingObjects() const {
  if (protection_.drawingObjects) refuse(kLockedCellText);
}

// ---- cells ----

host::Range Worksheet::Cells() { return host::Range(*this, engine::Area{1, 1, engine::kMaxRows, engine::kMaxCols}); }

host::Range Worksheet::Cells(int row, int column) {
  if (!engine::isValidPos({row, column}))
    throw Error(kRefused,
                "单元格位置超出工作表范围（第 " + std::to_string(row) + " 行，第 " + std::to_string(column) + " 列）");
  return host::Range(*this, engine::Area{row, column, row, column});
}

host::Range Worksheet::Range(std::string_view address) {
  engine::AddressList list = engineCall([&] { return engine::parseAddress(address, engine::Notation::A1); });
  if (list.sheet && !engine::equalsCaseless(*list.sheet, Name()))
    throw Error(kRefused, "地址“" + std::string(address) + "”不在工作表“" + Name() + "”上");
  return host::Range(*this, std::move(list.areas));
}

host::Range Worksheet::Range(const host::Range& first, const host::Range& last) {
  if (&first.Worksheet() != this || &last.Worksheet() != this)
    throw Error(kRefused, "Range 的两个单元格必须在同一张工作表上");
  const engine::Area& a = first.area();
  const engine::Area& b = last.area();
  return host::Range(*this, engine::Area{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                                         std::max(a.right, b.right)});
}

host::Range Worksheet::Rows() { return Cells(); }

host::Range Worksheet::Rows(int row) {
  if (!engine::isValidRow(row)) throw Error(kRefused, "行号超出工作表范围");
  return host::Range(*this, engine::Area::rows(row, row));
}

host::Range Worksheet::Rows(std::string_view rows) {
  host::Range range = Range(rows);
  for (const engine::Area& area : range.areas())
    if (!area.isWholeRows()) throw Error(kRefused, "“" + std::string(rows) + "”不是整行");
  return range;
}

host::Range Worksheet::Columns() { return Cells(); }

host::Range Worksheet::Columns(int column) {
  if (!engine::isValidCol(column)) throw Error(kRefused, "列号超出工作表范围");
  return host::Range(*this, engine::Area::columns(column, column));
}

host::Range Worksheet::Columns(std::string_view columns) {
  std::string text(columns);
  if (text.find(':') == std::string::npos) text += ":" + text;  // Columns("C") is column C
  host::Range range = Range(text);
  for (const engine::Area& area : range.areas())
    if (!area.isWholeColumns()) throw Error(kRefused, "“" + std::string(columns) + "”不是整列");
  return range;
}

host::Range Worksheet::UsedRange() {
  const std::optional<engine::Area> used = sheet_.usedArea();
  return host::Range(*this, used.value_or(engine::Area{1, 1, 1, 1}));
}

void Worksheet::Paste() {
  Application& app = book_.Application();
  if (!app.clipboard()) throw Error(kRefused, "没有可粘贴的内容");
  host::Range(*this, engine::Area::cell(view_.selection.front().topLeft())).PasteSpecial({.Paste = xlPasteAll});
}

host::PageSetup& Worksheet::PageSetup() { return *pageSetup_; }

ValidationList& Worksheet::validations() { return *validations_; }

void Worksheet::Delete() { book_.deleteSheet(*this); }

void Worksheet::setSelection(std::vector<engine::Area> areas, engine::CellPos active) {
  const bool changed = areas != view_.selection || active != view_.activeCell || !view_.selectedShape.empty();
  view_.selection = std::move(areas);
  view_.activeCell = active;
  view_.selectedShape.clear();
  book_.Application().setActiveChart(nullptr);  // selecting cells leaves the chart
  if (!changed) return;
  if (WorkbookEvents* events = book_.events()) events->SheetSelectionChange(*this, host::Range(*this, view_.selection));
}

void Worksheet::cellsChanged(const host::Range& target) {
  book_.changed();
  if (WorkbookEvents* events = book_.events()) events->SheetChange(*this, target);
}

}  // namespace tallowin::host
