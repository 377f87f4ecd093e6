// A class workbook saved by a program that keeps no form controls or charts
// comes back without them: its opening puts each back as the prepared
// workbook places it, protects the sheets again and tells the teacher once.
#include "workbook/RestoredObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "analysis/GrowthChartNames.h"
#include "frame/LayoutCells.h"
#include "support/class_workbook.h"
#include "workbook/SheetBuilders.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

// The eight sheets with what a class holds in cells, and no objects nor the
// chart's names: two tests in the list, the second current, three students.
host::Workbook& workbookThatLostItsObjects(ClassWorkbook& w) {
  host::Workbook& book = w.app.Workbooks().Add("回来的.xlsx");
  for (std::string_view name : layout::kSheets) book.addSheet(name);
  host::Worksheet& settings = book.Worksheets("设置");
  settings.Range(layout::kCurrentTest).Value(2);
  for (int k : {1, 2}) {
    settings.Cells(layout::testRow(k), layout::kTestNumberCol).Value(k);
    settings.Cells(layout::testRow(k), layout::kTestNameCol).Value(k == 1 ? "期中" : "期末");
  }
  book.Worksheets("成长图").Range(layout::kChosenSheet).Value("试卷分");
  host::Worksheet& raw = book.Worksheets("试卷分");
  for (int i = 0; i < 3; ++i)
    raw.Cells(layout::kFirstStudentRow + i, layout::kNameCol).Value("学生" + std::to_string(i));
  book.Saved(true);
  return book;
}

TEST(RestoredObjects, EveryLostObjectIsPutBackOnceAndTheTeacherTold) {
  ClassWorkbook w;
  host::Workbook& book = workbookThatLostItsObjects(w);

  workbook::restoreMissingObjects(book);

  host::Worksheet& settings = book.Worksheets("设置");
  host::Worksheet& growth = book.Worksheets("成长图");
  for (std::string_view name : {"Drop Down 12", "btnAddTestOK", "btnOneKey"})
    EXPECT_NE(settings.Shapes().find(name), nullptr) << name;
  for (std::string_view name : {"List Box 4", "Scroll Bar 1", "图表 2"})
    EXPECT_NE(growth.Shapes().find(name), nullptr) << name;
  EXPECT_EQ(settings.Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$12");
  EXPECT_EQ(settings.Shapes()("Drop Down 12").ListIndex(), 2);  // the current test
  EXPECT_FALSE(settings.Control("btnAddTestOK").Visible());
  EXPECT_EQ(growth.Shapes()("List Box 4").ListFillRange(), "试卷分!$B$3:$B$5");
  EXPECT_EQ(growth.Shapes()("Scroll Bar 1").Max(), 3);
  EXPECT_EQ(growth.ChartObjects("图表 2").Chart().SeriesCollection(1).XValues(), "=试卷分!R2C3:R2C4");
  EXPECT_EQ(book.Names().RefersToR1C1("成绩"), "=OFFSET(学生,,2,,2)");
  EXPECT_TRUE(settings.ProtectDrawingObjects());
  EXPECT_TRUE(growth.ProtectDrawingObjects());
  EXPECT_FALSE(book.Saved());  // saving keeps them
  ASSERT_EQ(w.prompts->transcript().size(), 1U);
  EXPECT_EQ(w.prompts->transcript().front().prompt, workbook::kObjectsRestoredMessage);

  book.Saved(true);
  workbook::restoreMissingObjects(book);
  EXPECT_EQ(w.prompts->transcript().size(), 1U);
  EXPECT_TRUE(book.Saved());
  EXPECT_EQ(settings.Shapes().Count(), 3);
  EXPECT_EQ(growth.Shapes().Count(), 3);
}

// Each object alone: only the lost one is made again, and it is told.
TEST(RestoredObjects, OnlyTheLostObjectIsMadeAgain) {
  ClassWorkbook w;
  for (std::string_view lost : {"Drop Down 12", "btnAddTestOK", "List Box 4", "Scroll Bar 1", "图表 2"}) {
    SCOPED_TRACE(lost);
    host::Workbook& book = workbookThatLostItsObjects(w);
    host::Worksheet& settings = book.Worksheets("设置");
    host::Worksheet& growth = book.Worksheets("成长图");
    if (lost != "Drop Down 12") workbook::placeTestDropDown(settings);
    if (lost != "btnAddTestOK") workbook::placeConfirmButton(settings);
    workbook::placeOneKeyButton(settings);
    analysis::defineStudentName(book);
    analysis::defineMarksName(book, 2);
    if (lost != "List Box 4") workbook::placeStudentListBox(book, growth);
    if (lost != "Scroll Bar 1") workbook::placeStudentScrollBar(book, growth);
    if (lost != "图表 2") workbook::placeGrowthChart(growth);
    const std::size_t boxes = w.prompts->transcript().size();

    workbook::restoreMissingObjects(book);

    EXPECT_EQ(settings.Shapes().Count() + growth.Shapes().Count(), 6);
    EXPECT_EQ(w.prompts->transcript().size(), boxes + 1);
    book.Close(false);
  }
}

}  // namespace
}  // namespace tallowin::workbooktest
