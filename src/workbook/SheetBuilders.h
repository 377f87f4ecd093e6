#pragma once

#include <string_view>

#include "host/Host.h"

// One builder per sheet of the prepared class workbook (ClassWorkbook.cpp
// runs them in order). Each writes its sheet's labels, formats, unlocked
// cells and objects on the unprotected sheet; protection comes last, once
// every sheet and object is in place.
namespace tallowin::workbook {

// SettingsSheet.cpp: the state cells, the class header, the test list and
// the test drop-down and confirm button.
void buildSettingsSheet(host::Workbook& book);
// Its objects one by one, each on the Settings sheet with its drawing
// objects unprotected, as buildSettingsSheet places them: also what puts a
// lost one back (RestoredObjects.h). The drop-down lists the first test.
void placeTestDropDown(host::Worksheet& settings);
void placeConfirmButton(host::Worksheet& settings);
// The button "一键分析" beside the drop-down of tests, on the Settings sheet
// with its drawing objects unprotected; part of buildSettingsSheet, and
// added on its own to a workbook made before the button was.
void placeOneKeyButton(host::Worksheet& settings);
// ScoreSheets.cpp: the Raw Score, Converted Score and Standard Score sheets
// (one layout), and the Subject Rank sheet.
void buildScoreSheet(host::Workbook& book, std::string_view name);
void buildSubjectRankSheet(host::Workbook& book);
// StatisticsSheet.cpp: the row labels of the 21 statistics and the first
// test's column.
void buildStatisticsSheet(host::Workbook& book);
// GrowthChartSheet.cpp: the picked student, the chosen score sheet, the two
// names, the chart and its scroll bar and list box.
void buildGrowthChartSheet(host::Workbook& book);
// Its objects one by one, on the unprotected sheet: the list box and the
// scroll bar over every student row, the chart of the first test.
void placeStudentListBox(host::Workbook& book, host::Worksheet& growthChart);
void placeStudentScrollBar(host::Workbook& book, host::Worksheet& growthChart);
void placeGrowthChart(host::Worksheet& growthChart);

}  // namespace tallowin::workbook
