#include "host/PageSetup.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/Address.h"
#include "engine/Error.h"
#include "engine/TextUtil.h"
#include "host/Error.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::Area;

// The paper sizes the host's printers know: xlPaperLetter (1) to
// xlPaperFanfoldLegalGerman (41).
constexpr int kMaxPaperSize = 41;

[[noreturn]] void refuse(std::string_view property, std::string_view reason) {
  throw Error(kRefused, fmt::format("不能设置 PageSetup 类的 {} 属性：{}", property, reason));
}

void checkMargin(std::string_view property, double points) {
  if (!std::isfinite(points) || points < 0.0 || points > kMaxMarginPoints)
    refuse(property, fmt::format("页边距应在 0 到 {} 磅之间", kMaxMarginPoints));
}

void checkSections(std::string_view what, std::string_view left, std::string_view center, std::string_view right) {
  for (std::string_view text : {left, center, right})
    if (!engine::isValidUtf8(text)) refuse(what, "文字不是有效的 UTF-8");
  const std::size_t chars =
      engine::codePointCount(left) + engine::codePointCount(center) + engine::codePointCount(right);
  if (chars > static_cast<std::size_t>(kMaxHeaderFooterChars))
    refuse(what, fmt::format("左、中、右三部分合计不能超过 {} 个字符（现为 {} 个）", kMaxHeaderFooterChars, chars));
}

void checkPages(std::string_view property, const std::optional<int>& pages) {
  if (pages && (*pages < 1 || *pages > kMaxFitPages))
    refuse(property, fmt::format("页数应在 1 到 {} 之间，或为 False（现为 {}）", kMaxFitPages, *pages));
}

Variant numberOrFalse(const std::optional<int>& value) {
  return value ? Variant(static_cast<double>(*value)) : Variant(false);
}

}  // namespace

void checkPageSetupValues(const PageSetupValues& v) {
  if (v.printTitleRows && !(engine::isValidArea(*v.printTitleRows) && v.printTitleRows->isWholeRows()))
    refuse("PrintTitleRows", "打印标题行必须是整行");
  if (v.printTitleColumns && !(engine::isValidArea(*v.printTitleColumns) && v.printTitleColumns->isWholeColumns()))
    refuse("PrintTitleColumns", "打印标题列必须是整列");
  for (const Area& area : v.printArea)
    if (!engine::isValidArea(area)) refuse("PrintArea", "打印区域超出工作表范围");

  checkSections("页眉", v.leftHeader, v.centerHeader, v.rightHeader);
  checkSections("页脚", v.leftFooter, v.centerFooter, v.rightFooter);

  const std::pair<const char*, double> margins[] = {{"LeftMargin", v.leftMargin},     {"RightMargin", v.rightMargin},
                                                    {"TopMargin", v.topMargin},       {"BottomMargin", v.bottomMargin},
                                                    {"HeaderMargin", v.headerMargin}, {"FooterMargin", v.footerMargin}};
  for (const auto& [property, points] : margins) checkMargin(property, points);

  if (v.orientation != xlPortrait && v.orientation != xlLandscape)
    refuse("Orientation", "方向只能是 xlPortrait（1）或 xlLandscape（2）");
  if (v.paperSize < 1 || v.paperSize > kMaxPaperSize)
    refuse("PaperSize", fmt::format("不认识编号为 {} 的纸张", static_cast<int>(v.paperSize)));
  if (v.zoom && (*v.zoom < kMinZoom || *v.zoom > kMaxZoom))
    refuse("Zoom", fmt::format("缩放比例应在 {} 到 {} 之间，或为 False（现为 {}）", kMinZoom, kMaxZoom, *v.zoom));
  checkPages("FitToPagesWide", v.fitToPagesWide);
  checkPages("FitToPagesTall", v.fitToPagesTall);
  if (v.order != xlDownThenOver && v.order != xlOverThenDown)
    refuse("Order", "打印顺序只能是 xlDownThenOver（1）或 xlOverThenDown（2）");
  if (v.firstPageNumber != xlAutomatic && (v.firstPageNumber < 1 || v.firstPageNumber > kMaxFirstPageNumber))
    refuse("FirstPageNumber", fmt::format("起始页码应在 1 到 {} 之间，或为 xlAutomatic", kMaxFirstPageNumber));
}

PageSetup::PageSetup(Worksheet& sheet)
    : sheet_(&sheet),
      book_(&sheet.Parent().engine()),
      listener_(book_->addStructureListener([this](const engine::StructureEdit& edit) { follow(edit); })) {}

// The sheet goes before its workbook (a deleted sheet, a closed book): its
// listener must go with it.
PageSetup::~PageSetup() { book_->removeStructureListener(listener_); }

template <class Change>
void PageSetup::update(Change&& change) {
  PageSetupValues next = values_;
  std::forward<Change>(change)(next);
  checkPageSetupValues(next);
  values_ = std::move(next);
  sheet_->Parent().changed();
}

std::vector<Area> PageSetup::areasOnThisSheet(std::string_view address, const char* property) const {
  engine::AddressList list;
  try {
    list = engine::parseAddress(address, engine::Notation::A1);
  } catch (const engine::EngineError& e) {
    refuse(property, e.what());
  }
  if (list.sheet && !engine::equalsCaseless(*list.sheet, sheet_->Name()))
    refuse(property, fmt::format("地址“{}”不在工作表“{}”上", address, sheet_->Name()));
  return std::move(list.areas);
}

// ---- print titles and print area ----

std::string PageSetup::PrintTitleRows() const {
  if (!values_.printTitleRows) return {};
  return fmt::format("${}:${}", values_.printTitleRows->top, values_.printTitleRows->bottom);
}

void PageSetup::PrintTitleRows(std::string_view rows) {
  std::optional<Area> area;
  if (!rows.empty()) {
    std::vector<Area> areas = areasOnThisSheet(rows, "PrintTitleRows");
    if (areas.size() != 1 || !areas.front().isWholeRows())
      refuse("PrintTitleRows", fmt::format("“{}”不是相连的整行", rows));
    area = areas.front();
  }
  update([&](PageSetupValues& v) { v.printTitleRows = area; });
}

std::string PageSetup::PrintTitleColumns() const {
  if (!values_.printTitleColumns) return {};
  return "$" + engine::columnName(values_.printTitleColumns->left) + ":$" +
         engine::columnName(values_.printTitleColumns->right);
}

void PageSetup::PrintTitleColumns(std::string_view columns) {
  std::optional<Area> area;
  if (!columns.empty()) {
    std::vector<Area> areas = areasOnThisSheet(columns, "PrintTitleColumns");
    if (areas.size() != 1 || !areas.front().isWholeColumns())
      refuse("PrintTitleColumns", fmt::format("“{}”不是相连的整列", columns));
    area = areas.front();
  }
  update([&](PageSetupValues& v) { v.printTitleColumns = area; });
}

std::string PageSetup::PrintArea() const { return engine::formatAddress(values_.printArea, true); }

void PageSetup::PrintArea(std::string_view address) {
  std::vector<Area> areas;
  if (!address.empty()) areas = areasOnThisSheet(address, "PrintArea");
  update([&](PageSetupValues& v) { v.printArea = std::move(areas); });
}

std::vector<Area> PageSetup::printTitlesAreas() const {
  std::vector<Area> areas;
  if (values_.printTitleColumns) areas.push_back(*values_.printTitleColumns);
  if (values_.printTitleRows) areas.push_back(*values_.printTitleRows);
  return areas;
}

// ---- headers and footers ----

void PageSetup::LeftHeader(std::string_view text) {
  update([&](PageSetupValues& v) { v.leftHeader = text; });
}
void PageSetup::CenterHeader(std::string_view text) {
  update([&](PageSetupValues& v) { v.centerHeader = text; });
}
void PageSetup::RightHeader(std::string_view text) {
  update([&](PageSetupValues& v) { v.rightHeader = text; });
}
void PageSetup::LeftFooter(std::string_view text) {
  update([&](PageSetupValues& v) { v.leftFooter = text; });
}
void PageSetup::CenterFooter(std::string_view text) {
  update([&](PageSetupValues& v) { v.centerFooter = text; });
}
void PageSetup::RightFooter(std::string_view text) {
  update([&](PageSetupValues& v) { v.rightFooter = text; });
}

// ---- margins and centring ----

void PageSetup::LeftMargin(double points) {
  update([&](PageSetupValues& v) { v.leftMargin = points; });
}
void PageSetup::RightMargin(double points) {
  update([&](PageSetupValues& v) { v.rightMargin = points; });
}
void PageSetup::TopMargin(double points) {
  update([&](PageSetupValues& v) { v.topMargin = points; });
}
void PageSetup::BottomMargin(double points) {
  update([&](PageSetupValues& v) { v.bottomMargin = points; });
}
void PageSetup::HeaderMargin(double points) {
  update([&](PageSetupValues& v) { v.headerMargin = points; });
}
void PageSetup::FooterMargin(double points) {
  update([&](PageSetupValues& v) { v.footerMargin = points; });
}
void PageSetup::CenterHorizontally(bool on) {
  update([&](PageSetupValues& v) { v.centerHorizontally = on; });
}
void PageSetup::CenterVertically(bool on) {
  update([&](PageSetupValues& v) { v.centerVertically = on; });
}

// ---- paper and scale ----

void PageSetup::Orientation(XlPageOrientation orientation) {
  update([&](PageSetupValues& v) { v.orientation = orientation; });
}
void PageSetup::PaperSize(XlPaperSize size) {
  update([&](PageSetupValues& v) { v.paperSize = size; });
}

Variant PageSetup::Zoom() const { return numberOrFalse(values_.zoom); }
void PageSetup::Zoom(int percent) {
  update([&](PageSetupValues& v) { v.zoom = percent; });
}
void PageSetup::Zoom(bool zoom) {
  if (zoom) refuse("Zoom", "缩放比例应为 10 到 400 之间的数，或为 False");
  update([&](PageSetupValues& v) { v.zoom.reset(); });
}

Variant PageSetup::FitToPagesWide() const { return numberOrFalse(values_.fitToPagesWide); }
void PageSetup::FitToPagesWide(int pages) {
  update([&](PageSetupValues& v) { v.fitToPagesWide = pages; });
}
void PageSetup::FitToPagesWide(bool pages) {
  if (pages) refuse("FitToPagesWide", "页数应为 1 以上的数，或为 False");
  update([&](PageSetupValues& v) { v.fitToPagesWide.reset(); });
}

Variant PageSetup::FitToPagesTall() const { return numberOrFalse(values_.fitToPagesTall); }
void PageSetup::FitToPagesTall(int pages) {
  update([&](PageSetupValues& v) { v.fitToPagesTall = pages; });
}
void PageSetup::FitToPagesTall(bool pages) {
  if (pages) refuse("FitToPagesTall", "页数应为 1 以上的数，或为 False");
  update([&](PageSetupValues& v) { v.fitToPagesTall.reset(); });
}

// ---- how pages print ----

void PageSetup::BlackAndWhite(bool on) {
  update([&](PageSetupValues& v) { v.blackAndWhite = on; });
}
void PageSetup::PrintGridlines(bool on) {
  update([&](PageSetupValues& v) { v.printGridlines = on; });
}
void PageSetup::Order(XlOrder order) {
  update([&](PageSetupValues& v) { v.order = order; });
}
void PageSetup::FirstPageNumber(int number) {
  update([&](PageSetupValues& v) { v.firstPageNumber = number; });
}

// ---- for the host's own parts ----

void PageSetup::restore(const PageSetupValues& values) {
  checkPageSetupValues(values);
  values_ = values;
}

// Print titles and the print area are references in the spreadsheet (the
// names Print_Titles and Print_Area), so they move, grow and shrink as a
// reference does; a part deleted entirely is gone.
void PageSetup::follow(const engine::StructureEdit& edit) {
  if (edit.sheet != sheet_->engine().id()) return;
  if (values_.printTitleRows) values_.printTitleRows = edit.adjustArea(*values_.printTitleRows);
  if (values_.printTitleColumns) values_.printTitleColumns = edit.adjustArea(*values_.printTitleColumns);
  std::vector<Area> kept;
  for (const Area& area : values_.printArea)
    if (std::optional<Area> moved = edit.adjustArea(area)) kept.push_back(*moved);
  values_.printArea = std::move(kept);
}

}  // namespace tallowin::host
