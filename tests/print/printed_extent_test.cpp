// How far a sheet printed without a print area reaches: its content, and
// frames below it, but not formats that show nothing on paper.
#include "print/PrintedExtent.h"

#include <gtest/gtest.h>

#include "host/Host.h"

namespace tallowin::print {
namespace {

struct Sheet {
  host::Application app{host::Settings(), host::Services{}};
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet = book.addSheet("报表");
};

TEST(PrintedExtent, EndsAtTheLastContentAndTheFramesBelowIt) {
  Sheet s;
  s.sheet.Range("A1").Value("标题");
  s.sheet.Range("C4").Value(95);
  // Unlocked cells and a rule along row 2 far to the right show nothing.
  s.sheet.Range("A1:Z30").Locked(false);
  s.sheet.Range("A2:Z2").Borders(host::xlEdgeBottom).LineStyle(host::xlContinuous);
  // A frame two rows below the last content, within its columns, prints.
  s.sheet.Range("A2:C6").Borders(host::xlEdgeBottom).LineStyle(host::xlContinuous);
  const auto extent = printedExtent(s.sheet.engine(), engine::Area{1, 1, 30, 26});
  ASSERT_TRUE(extent);
  EXPECT_EQ(*extent, (engine::Area{1, 1, 6, 3}));
}

TEST(PrintedExtent, AnAreaWithoutContentPrintsNothing) {
  Sheet s;
  s.sheet.Range("A1:D4").Borders(host::xlEdgeTop).LineStyle(host::xlContinuous);
  EXPECT_FALSE(printedExtent(s.sheet.engine(), engine::Area{1, 1, 4, 4}));
}

}  // namespace
}  // namespace tallowin::print
