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

host::ProtectOptions growthChartProtection(bool marker2000, std::string password) {
  if (marker2000) return {.Password = std::move(password), .DrawingObjects = true};
  return {.Password = std::move(password), .DrawingObjects = true, .AllowFormattingColumns = true};
}

void protectAsGrowthChart(host::Worksheet& chart) {
  host::Workbook& book = chart.Parent();
  chart.Protect(growthChartProtection(isMarker2000(book), chartPassword(book)));
}

void unprotectAsGrowthChart(host::Worksheet& chart) { chart.Unprotect(chartPassword(chart.Parent())); }

void protectForMarker(host::Workbook& book, bool marker2000) {
  // Both are lifted before either is protected again: when the second
  // password fails, no sheet is left with the protection of a marker the
  // workbook does not carry.
  host::Worksheet& stats = sheet(book, kOverallStatistics);
  host::Worksheet& chart = sheet(book, kGrowthChart);
  stats.Unprotect(sheetPassword(book));
  chart.Unprotect(chartPassword(book));
  stats.Protect(overallStatisticsProtection(marker2000, sheetPassword(book)));
  chart.Protect(growthChartProtection(marker2000, chartPassword(book)));
}

}  // namespace tallowin::layout
