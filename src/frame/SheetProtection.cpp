#include "frame/SheetProtection.h"

#include "frame/LayoutCells.h"

namespace tallowin::layout {
namespace {

std::string sheetPassword(host::Workbook& book) { return book.Application().settings().sheetPassword().reveal(); }
std::string chartPassword(host::Workbook& book) { return book.Application().settings().chartPassword().reveal(); }

}  // namespace

void protectSettings(host::Workbook& book) {
  settings(book).Protect({.Password = sheetPassword(book), .DrawingObjects = true});
}

void unprotectSettings(host::Workbook& book) { settings(book).Unprotect(sheetPassword(book)); }

host::ProtectOptions overallStatisticsProtection(bool marker2000, std::string password) {
  if (marker2000) return {.Password = std::move(password), .DrawingObjects = true};
  return {.Password = std::move(password),
          .DrawingObjects = true,
          .Contents = true,
          .Scenarios = true,
          .AllowFormattingCells = true,
          .AllowFormattingColumns = true,
          .AllowFormattingRows = true,
          .AllowInsertingColumns = true};
}

void protectOverallStatistics(host::Workbook& book) {
  sheet(book, kOverallStatistics).Protect(overallStatisticsProtection(isMarker2000(book), sheetPassword(book)));
}

void unprotectOverallStatistics(host::Workbook& book) {
  sheet(book, kOverallStatistics).Unprotect(sheetPassword(book));
}

void protectGrowthChart(host::Workbook& book) { protectAsGrowthChart(sheet(book, kGrowthChart)); }

void unprotectGrowthChart(host::Workbook& book) { unprotectAsGrowthChart(sheet(book, kGrowthChart)); }

void protectAsGrowthChart(host::Worksheet& chart) {
  host::Workbook& book = chart.Parent();
  if (isMarker2000(book)) {
    chart.Protect({.Password = chartPassword(book), .DrawingObjects = true});
    return;
  }
  chart.Protect({.Password = chartPassword(book), .DrawingObjects = true, .AllowFormattingColumns = true});
}

void unprotectAsGrowthChart(host::Worksheet& chart) { chart.Unprotect(chartPassword(chart.Parent())); }

}  // namespace tallowin::layout
