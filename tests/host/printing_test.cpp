// Range.PrintOut and ActiveWindow.SelectedSheets.PrintOut: the print job a
// renderer gets, what a whole sheet prints, and what is refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/Error.h"
#include "host/PageSetup.h"
#include "host/Printer.h"

namespace tallowin::host {
namespace {

using engine::Area;

struct Raised {
  int number = 0;
  std::string text{};
};

template <class F>
Raised raised(F&& call) {
  try {
    call();
  } catch (const Error& e) {
    return {e.number(), e.what()};
  }
  return {};
}

class PrintingTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
  Application app{Settings(), Services{.printer = printer}};
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& report = book.addSheet("报表");
  Worksheet& blank = book.addSheet("空表");

  // A table in B2:D5 and a cell with a format of its own (no value) in F8:
  // the sheet's used range is B2:F8.
  void fillReport() {
    report.Range("B2").Value("学号");
    report.Range("C2").Value("姓名");
    report.Range("D5").Value(95);
    report.engine().applyFormat(Area{8, 6, 8, 6}, [](engine::CellFormat& f) { f.wrapText = true; });
  }

  const PrintJob& onlyJob() const {
    EXPECT_EQ(printer->jobs().size(), 1U);
    return printer->jobs().back();
  }
};

TEST_F(PrintingTest, PrintOutHandsTheJobToThePrinter) {
  fillReport();
  report.Range("A1:C3").PrintOut(2, false);
  const PrintJob& job = onlyJob();
  EXPECT_EQ(job.sheet, &report);
  EXPECT_EQ(job.sheetName, "报表");
  EXPECT_EQ(job.copies, 2);
  EXPECT_FALSE(job.collate);
  EXPECT_EQ(job.areas, (std::vector<Area>{{1, 1, 3, 3}}));
  EXPECT_EQ(job.pageSetup, report.PageSetup().values());
  EXPECT_EQ(job.pageSetupSummary, "A4 纵向，缩放 100%");
}

TEST_F(PrintingTest, TheJobKeepsTheSetUpAsItWasWhenPrinted) {
  fillReport();
  PageSetup& setup = report.PageSetup();
  setup.PrintTitleRows("$1:$2");
  setup.Orientation(xlLandscape);
  setup.Zoom(false);
  report.Cells().PrintOut();
  setup.PrintTitleRows("");
  setup.Orientation(xlPortrait);
  setup.Zoom(100);
  setup.RightFooter("&6页码: &P/&N ");

  const PrintJob& job = onlyJob();
  EXPECT_EQ(job.pageSetup.printTitleRows, Area::rows(1, 2));
  EXPECT_EQ(job.pageSetup.orientation, xlLandscape);
  EXPECT_EQ(job.pageSetup.zoom, std::nullopt);
  EXPECT_EQ(job.pageSetup.rightFooter, "");
  EXPECT_EQ(job.pageSetupSummary, "A4 横向，调整为 1 页宽、1 页高");
  EXPECT_EQ(job.copies, 1);
  EXPECT_TRUE(job.collate);
}

// The whole sheet prints its print area when one is set, else its used range
// (a cell with only a format counts); whole rows and columns print only as
// far as the sheet is used.
TEST_F(PrintingTest, TheWholeSheetPrintsItsPrintAreaOrItsUsedRange) {
  fillReport();
  struct Case {
    const char* printArea;
    std::vector<Area> printed;
  };
  const std::vector<Case> cases{
      {"", {{2, 2, 8, 6}}},
      {"$A$1:$L$29", {{1, 1, 29, 12}}},
      {"$A$1:$C$3,$D$4:$E$5", {{1, 1, 3, 3}, {4, 4, 5, 5}}},
      {"$C:$D", {{2, 3, 8, 4}}},
      {"$3:$5", {{3, 2, 5, 6}}},
  };
  report.Select();
  for (const Case& c : cases) {
    report.PageSetup().PrintArea(c.printArea);
    app.ActiveWindow().SelectedSheets().PrintOut(1, true);
    EXPECT_EQ(printer->jobs().back().areas, c.printed) << c.printArea;
    EXPECT_EQ(printer->jobs().back().sheet, &report) << c.printArea;
  }
  EXPECT_EQ(printer->jobs().size(), cases.size());
}

TEST_F(PrintingTest, ARangePrintsItselfWhateverThePrintArea) {
  fillReport();
  report.PageSetup().PrintArea("$A$1:$L$29");
  report.Range("B2:D5").PrintOut();
  EXPECT_EQ(onlyJob().areas, (std::vector<Area>{{2, 2, 5, 4}}));
  report.Rows("2:3").PrintOut();
  EXPECT_EQ(printer->jobs().back().areas, (std::vector<Area>{{2, 2, 3, 6}}));
}

TEST_F(PrintingTest, CopiesOutsideOneTo32767AreRefused) {
  fillReport();
  for (int copies : {0, -1, 32768}) {
    const Raised error = raised([&] { report.Cells().PrintOut(copies); });
    EXPECT_EQ(error.number, kRefused) << copies;
    EXPECT_NE(error.text.find("打印份数"), std::string::npos) << copies;
  }
  EXPECT_TRUE(printer->jobs().empty());
  report.Cells().PrintOut(32767);
  EXPECT_EQ(onlyJob().copies, 32767);
}

// The spreadsheet only says it found nothing to print; the host raises that
// notice as 1004 so the caller sees it, and prints nothing.
TEST_F(PrintingTest, NothingToPrintIsRaisedWithTheSpreadsheetsNotice) {
  fillReport();
  struct Case {
    const char* what;
    std::function<void()> print;
  };
  const std::vector<Case> cases{{"an empty sheet", [&] { blank.Cells().PrintOut(); }},
                                {"empty cells of a filled sheet", [&] { report.Range("H1:K20").PrintOut(); }},
                                {"empty rows", [&] { report.Rows("10:12").PrintOut(); }},
                                {"a print area over empty cells", [&] {
                                   report.PageSetup().PrintArea("$X$100:$Y$120");
                                   report.Cells().PrintOut();
                                 }}};
  for (const Case& c : cases) {
    const Raised error = raised(c.print);
    EXPECT_EQ(error.number, kRefused) << c.what;
    EXPECT_EQ(error.text, "未发现打印内容") << c.what;
  }
  EXPECT_TRUE(printer->jobs().empty());
  // A wrong number of copies is the error even when there is nothing to print.
  EXPECT_NE(raised([&] { blank.Cells().PrintOut(0); }).text.find("打印份数"), std::string::npos);
}

TEST_F(PrintingTest, AProtectedSheetPrints) {
  fillReport();
  report.Protect({.Password = "pw"});
  report.Cells().PrintOut();
  EXPECT_EQ(onlyJob().areas, (std::vector<Area>{{2, 2, 8, 6}}));
}

TEST_F(PrintingTest, TheDefaultPrinterTakesTheJobSilently) {
  Application quiet;
  RunningApplication again(quiet);
  Worksheet& sheet = quiet.Workbooks().Add("班级.xlsx").addSheet("报表");
  sheet.Range("A1").Value("成绩");
  EXPECT_NO_THROW(sheet.Cells().PrintOut());
}

}  // namespace
}  // namespace tallowin::host
