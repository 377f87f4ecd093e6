#include "workbook/RestoredObjects.h"

#include <algorithm>
#include <string>

#include "analysis/GrowthChartNames.h"
#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "workbook/SheetBuilders.h"

namespace tallowin::workbook {
namespace {

bool has(host::Worksheet& sheet, std::string_view name) { return sheet.Shapes().find(name) != nullptr; }

// The drop-down made again lists the workbook's tests and shows the current one.
void restoreTestDropDown(host::Workbook& book, host::Worksheet& settings) {
  placeTestDropDown(settings);
  const int tests = layout::countTests(book);
  if (tests < 1) return;
  host::Shape& dropDown = settings.Shapes()(layout::kTestDropDown);
  dropDown.ListFillRange(layout::testNameList(layout::testRow(tests)));
  const int current = layout::currentTest(book);
  if (current >= 1 && current <= tests) dropDown.ListIndex(current);
}

// Returns whether anything was lost and put back (the one-key button of an
// older workbook is not lost, only new to it).
bool restoreSettingsObjects(host::Workbook& book) {
  host::Worksheet& settings = layout::settings(book);
  const bool lostDropDown = !has(settings, layout::kTestDropDown);
  const bool lostConfirm = !has(settings, layout::kConfirmButton);
  const bool newOneKey = !has(settings, layout::kOneKeyButton);
  if (!lostDropDown && !lostConfirm && !newOneKey) return false;
  // The host refuses a new shape while drawing objects are protected.
  if (settings.ProtectDrawingObjects()) layout::unprotectSettings(book);
  if (lostDropDown) restoreTestDropDown(book, settings);
  if (lostConfirm) placeConfirmButton(settings);
  if (newOneKey) placeOneKeyButton(settings);
  layout::protectSettings(book);
  return lostDropDown || lostConfirm;
}

bool restoreGrowthChartObjects(host::Workbook& book) {
  host::Worksheet& growth = layout::sheet(book, layout::kGrowthChart);
  const bool lostList = !has(growth, layout::kStudentListBox);
  const bool lostScroll = !has(growth, layout::kStudentScrollBar);
  const bool lostChart = !has(growth, layout::kGrowthChartObject);
  if (!lostList && !lostScroll && !lostChart) return false;
  if (growth.ProtectContents() || growth.ProtectDrawingObjects()) layout::unprotectGrowthChart(book);
  if (lostList) placeStudentListBox(book, growth);
  if (lostScroll) placeStudentScrollBar(book, growth);
  if (lostChart) {
    const int tests = layout::countTests(book, layout::kTestNameCol);
    // The chart draws the names; a workbook that lost them gets them again.
    if (!book.Names().RefersToR1C1(layout::kStudentName)) analysis::defineStudentName(book);
    if (!book.Names().RefersToR1C1(layout::kMarksName)) analysis::defineMarksName(book, std::max(1, tests));
    placeGrowthChart(growth);
    if (tests > 1)
      growth.ChartObjects(layout::kGrowthChartObject)
          .Chart()
          .SeriesCollection(1)
          .XValues(analysis::chartCategories(tests));
  }
  layout::protectGrowthChart(book);
  return true;
}

}  // namespace

void restoreMissingObjects(host::Workbook& book) {
  const bool saved = book.Saved();
  const bool lostOnSettings = restoreSettingsObjects(book);
  const bool lostOnGrowthChart = restoreGrowthChartObjects(book);
  if (!lostOnSettings && !lostOnGrowthChart) {
    book.Saved(saved);
    return;
  }
  book.Saved(false);
  host::MsgBox(std::string(kObjectsRestoredMessage), host::vbInformation);
}

}  // namespace tallowin::workbook
