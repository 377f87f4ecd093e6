// The formatting members of Range: font and borders (through their proxies in
// Format.h), alignment, number format, locking, column widths, row heights
// and hidden rows and columns.
#include <cmath>

#include "engine/TextUtil.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/Format.h"
#include "host/Range.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::Area;

constexpr std::array<ConstantPair<engine::HorizontalAlignment>, 8> kHorizontalAlignments{{
    {xlHAlignGeneral, engine::HorizontalAlignment::General},
    {xlHAlignLeft, engine::HorizontalAlignment::Left},
    {xlHAlignCenter, engine::HorizontalAlignment::Center},
    {xlHAlignRight, engine::HorizontalAlignment::Right},
    {xlHAlignFill, engine::HorizontalAlignment::Fill},
    {xlHAlignJustify, engine::HorizontalAlignment::Justify},
    {xlHAlignCenterAcrossSelection, engine::HorizontalAlignment::CenterAcrossSelection},
    {xlHAlignDistributed, engine::HorizontalAlignment::Distributed},
}};

constexpr std::array<ConstantPair<engine::VerticalAlignment>, 5> kVerticalAlignments{{
    {xlVAlignTop, engine::VerticalAlignment::Top},
    {xlVAlignCenter, engine::VerticalAlignment::Center},
    {xlVAlignBottom, engine::VerticalAlignment::Bottom},
    {xlVAlignJustify, engine::VerticalAlignment::Justify},
    {xlVAlignDistributed, engine::VerticalAlignment::Distributed},
}};

constexpr std::size_t kMaxNumberFormatLength = 255;
constexpr double kMaxColumnWidth = 255;
constexpr double kMaxRowHeight = 409.5;

const engine::CellFormat& firstFormat(const Range& range) {
  return range.Worksheet().engine().formatAt(range.topLeft());
}

// Whole rows or whole columns, as Hidden needs them; the whole sheet counts
// as its rows.
enum class Lines { Rows, Columns };

Lines linesOf(const Area& area) {
  if (area.isWholeRows()) return Lines::Rows;
  if (area.isWholeColumns()) return Lines::Columns;
  throw Error(kRefused, "Range 类的 Hidden 属性只能用于整行或整列");
}

}  // namespace

host::Font Range::Font() const { return host::Font(*this); }
host::Borders Range::Borders() const { return host::Borders(*this); }
host::Border Range::Borders(XlBordersIndex index) const { return host::Border(*this, index); }

// ---- alignment, wrapping, number format, locking ----

int Range::HorizontalAlignment() const { return hostValueOf(kHorizontalAlignments, firstFormat(*this).horizontal); }

void Range::HorizontalAlignment(int alignment) const {
  const std::optional<engine::HorizontalAlignment> wanted = engineValueOf(kHorizontalAlignments, alignment);
  if (!wanted)
    throw Error(kRefused,
                "不能设置 Range 类的 HorizontalAlignment 属性：" + std::to_string(alignment) + " 不是水平对齐方式");
  applyCellFormat(*this, [&](engine::CellFormat& format) { format.horizontal = *wanted; });
}

int Range::VerticalAlignment() const { return hostValueOf(kVerticalAlignments, firstFormat(*this).vertical); }

void Range::VerticalAlignment(int alignment) const {
  const std::optional<engine::VerticalAlignment> wanted = engineValueOf(kVerticalAlignments, alignment);
  if (!wanted)
    throw Error(kRefused,
                "不能设置 Range 类的 VerticalAlignment 属性：" + std::to_string(alignment) + " 不是垂直对齐方式");
  applyCellFormat(*this, [&](engine::CellFormat& format) { format.vertical = *wanted; });
}

bool Range::WrapText() const { return firstFormat(*this).wrapText; }

void Range::WrapText(bool wrap) const {
  applyCellFormat(*this, [&](engine::CellFormat& format) { format.wrapText = wrap; });
}

bool Range::ShrinkToFit() const { return firstFormat(*this).shrinkToFit; }

void Range::ShrinkToFit(bool shrink) const {
  applyCellFormat(*this, [&](engine::CellFormat& format) { format.shrinkToFit = shrink; });
}

std::string Range::NumberFormat() const { return firstFormat(*this).numberFormat; }

// An empty format and any spelling of "general" are the general format.
void Range::NumberFormat(std::string_view format) const {
  if (!engine::isValidUtf8(format) || engine::codePointCount(format) > kMaxNumberFormatLength)
    throw Error(kRefused, "不能设置 Range 类的 NumberFormat 属性：数字格式最多 255 个字符");
  const std::string code =
      format.empty() || engine::equalsIgnoreAsciiCase(format, "General") ? "General" : std::string(format);
  applyCellFormat(*this, [&](engine::CellFormat& cell) { cell.numberFormat = code; });
}

bool Range::Locked() const { return firstFormat(*this).locked; }

// Even a sheet that allows formatting cells keeps its cells' locking:
// otherwise unlocking would lift the protection.
void Range::Locked(bool locked) const {
  sheet_->checkFormattingCells();
  if (sheet_->ProtectContents()) throw Error(kRefused, "不能设置 Range 类的 Locked 属性：工作表受保护");
  applyCellFormat(*this, [&](engine::CellFormat& format) { format.locked = locked; });
}

// ---- column widths, row heights, hidden rows and columns ----

// A hidden column reads as width 0, and width 0 hides a column (keeping its
// width for when it is shown again); any other width shows it.
double Range::ColumnWidth() const {
  const engine::Sheet& sheet = sheet_->engine();
  return sheet.isColumnHidden(area().left) ? 0 : sheet.columnWidth(area().left);
}

void Range::ColumnWidth(double width) const {
  if (!std::isfinite(width) || width < 0 || width > kMaxColumnWidth)
    throw Error(kRefused, "不能设置 Range 类的 ColumnWidth 属性：列宽须在 0 到 255 之间");
  sheet_->checkFormattingColumns();
  engine::Sheet& sheet = sheet_->engine();
  for (const Area& a : areas_)
    engineCall([&] {
      if (width == 0) {
        sheet.setColumnsHidden(a.left, a.right, true);
        return;
      }
      sheet.setColumnWidth(a.left, a.right, width);
      sheet.setColumnsHidden(a.left, a.right, false);
    });
  sheet_->Parent().changed();
}

// Rows behave as columns do: hidden reads as height 0, height 0 hides.
double Range::RowHeight() const {
  const engine::Sheet& sheet = sheet_->engine();
  return sheet.isRowHidden(area().top) ? 0 : sheet.rowHeight(area().top);
}

void Range::RowHeight(double height) const {
  if (!std::isfinite(height) || height < 0 || height > kMaxRowHeight)
    throw Error(kRefused, "不能设置 Range 类的 RowHeight 属性：行高须在 0 到 409.5 磅之间");
  sheet_->checkFormattingRows();
  engine::Sheet& sheet = sheet_->engine();
  for (const Area& a : areas_)
    engineCall([&] {
      if (height == 0) {
        sheet.setRowsHidden(a.top, a.bottom, true);
        return;
      }
      sheet.setRowHeight(a.top, a.bottom, height);
      sheet.setRowsHidden(a.top, a.bottom, false);
    });
  sheet_->Parent().changed();
}

bool Range::Hidden() const {
  const Area& a = area();
  const engine::Sheet& sheet = sheet_->engine();
  return linesOf(a) == Lines::Rows ? sheet.isRowHidden(a.top) : sheet.isColumnHidden(a.left);
}

void Range::Hidden(bool hidden) const {
  // Every area is checked before any is changed.
  for (const Area& a : areas_) {
    if (linesOf(a) == Lines::Rows)
      sheet_->checkFormattingRows();
    else
      sheet_->checkFormattingColumns();
  }
  engine::Sheet& sheet = sheet_->engine();
  for (const Area& a : areas_)
    engineCall([&] {
      if (linesOf(a) == Lines::Rows)
        sheet.setRowsHidden(a.top, a.bottom, hidden);
      else
        sheet.setColumnsHidden(a.left, a.right, hidden);
    });
  sheet_->Parent().changed();
}

}  // namespace tallowin::host
