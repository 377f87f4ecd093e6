// Range.PrintOut: turns a range of a sheet into a print job for the
// application's printer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "host/Application.h"
#include "host/Error.h"
#include "host/PageSetup.h"
#include "host/Printer.h"
#include "host/Range.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::Area;

// The spreadsheet's notice when a sheet (or the part asked for) is empty.
constexpr const char* kNothingToPrint = "未发现打印内容";

bool isWholeSheet(const Area& area) { return area.isWholeRows() && area.isWholeColumns(); }

// Whole rows print only across the columns the sheet uses, whole columns
// only down its used rows (the whole sheet: its used range); other areas
// print as given, blank cells included.
std::optional<Area> clipToUsed(const Area& area, const std::optional<Area>& used) {
  if (!area.isWholeRows() && !area.isWholeColumns()) return area;
  if (!used) return std::nullopt;
  Area clipped = area;
  if (area.isWholeRows()) {
    clipped.left = used->left;
    clipped.right = used->right;
  }
  if (area.isWholeColumns()) {
    clipped.top = used->top;
    clipped.bottom = used->bottom;
  }
  return clipped;
}

// The areas a range prints: the whole sheet prints its print area when one
// is set, else its used range.
std::vector<Area> printedAreas(const Range& range) {
  host::Worksheet& sheet = range.Worksheet();
  const std::optional<Area> used = sheet.engine().usedArea();
  std::vector<Area> asked = range.areas();
  if (asked.size() == 1 && isWholeSheet(asked.front())) {
    const std::vector<Area>& printArea = sheet.PageSetup().printAreaAreas();
    if (!printArea.empty()) asked = printArea;
  }
  std::vector<Area> areas;
  for (const Area& area : asked)
    if (std::optional<Area> clipped = clipToUsed(area, used)) areas.push_back(*clipped);
  return areas;
}

// Something to print: a cell with content or a format of its own.
bool holdsSomething(const engine::Sheet& sheet, const std::vector<Area>& areas) {
  bool found = false;
  for (const Area& area : areas)
    sheet.forEachCell(area, [&](engine::CellPos, const engine::Cell& cell) { found = found || !cell.isBare(); });
  return found;
}

std::string paperName(XlPaperSize size) {
  switch (size) {
    case xlPaperLetter: return "Letter";
    case xlPaperA3: return "A3";
    case xlPaperA4: return "A4";
    case xlPaperA5: return "A5";
    case xlPaperB5: return "B5";
  }
  return fmt::format("纸张 {}", static_cast<int>(size));
}

// "1 页宽", or "页宽不限" for False.
std::string pagesText(const std::optional<int>& pages, std::string_view direction) {
  return pages ? fmt::format("{} 页{}", *pages, direction) : fmt::format("页{}不限", direction);
}

std::string summaryOf(const PageSetupValues& setup) {
  const std::string scale = setup.zoom ? fmt::format("缩放 {}%", *setup.zoom)
                                       : fmt::format("调整为 {}、{}", pagesText(setup.fitToPagesWide, "宽"),
                                                     pagesText(setup.fitToPagesTall, "高"));
  return fmt::format("{} {}，{}", paperName(setup.paperSize), setup.orientation == xlLandscape ? "横向" : "纵向",
                     scale);
}

}  // namespace

// A protected sheet prints as any other. The job is checked (copies
// 1..32767) before the sheet is looked at, so a wrong count is the error
// even on an empty sheet.
void Range::PrintOut(int Copies, bool Collate, std::string_view JobTitle) const {
  Worksheet().Parent().Application().printer().print(printJob(Copies, Collate, JobTitle));
}

PrintJob Range::printJob(int Copies, bool Collate, std::string_view JobTitle) const {
  host::Worksheet& sheet = Worksheet();
  PrintJob job;
  job.sheetName = sheet.Name();
  job.title = JobTitle;
  job.copies = Copies;
  job.collate = Collate;
  job.sheet = &sheet;
  job.pageSetup = sheet.PageSetup().values();
  job.pageSetupSummary = summaryOf(job.pageSetup);
  checkPrintJob(job);
  job.areas = printedAreas(*this);
  if (!holdsSomething(sheet.engine(), job.areas)) throw Error(kRefused, kNothingToPrint);
  return job;
}

}  // namespace tallowin::host
