// A command includes only host/Host.h; this reads like one.
#include "host/Host.h"

#include <gtest/gtest.h>

namespace tallowin::host {
namespace {

TEST(HostHeader, ACommandCanDriveEveryPartFromOneInclude) {
  Application app;
  RunningApplication running(app);
  Workbook& book = attach().Workbooks().Add("班级.xlsx");
  Worksheet& sheet = book.addSheet("设置");
  sheet.Select();
  sheet.Range("A11:K11").Borders(xlEdgeBottom).Weight(xlMedium);
  sheet.Range("B11").Font().Bold(true);
  sheet.Range("C11:C12").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "150"});
  sheet.PageSetup().Orientation(xlLandscape);
  EXPECT_EQ(attach().CommandBars().ActiveMenuBar().Controls().Count(), 9);
  EXPECT_TRUE(sheet.Range("B11").Font().Bold());
  EXPECT_EQ(sheet.Range("A11").Borders(xlEdgeBottom).Weight(), xlMedium);
}

}  // namespace
}  // namespace tallowin::host
