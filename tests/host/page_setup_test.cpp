// Worksheet.PageSetup: defaults, the set-ups the reports make, refusals, and
// print titles and print area following inserted and deleted rows and columns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/Error.h"
#include "host/PageSetup.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

using engine::Area;

// 1.5 cm, 1.3 cm and 1 cm in points (1 in = 2.54 cm = 72 pt), worked by hand.
constexpr double k15mmPoints = 42.519685;
constexpr double k13mmPoints = 36.850394;
constexpr double k10mmPoints = 28.346457;

constexpr const char* kProductFooter = "&\"宋体,倾斜\"&6Tallowin";
constexpr const char* kPageFooter = "&6页码: &P/&N ";

class PageSetupTest : public ::testing::Test {
 protected:
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& report = book.addSheet("报表");
  Worksheet& chart = book.addSheet("成长图");
  PageSetup& setup = report.PageSetup();

  // The page set-up the table reports make, written as the add-in writes it.
  void setUpReport() {
    setup.PrintTitleRows("$1:$2");
    setup.PrintTitleColumns("$A:$B");
    setup.LeftFooter(kProductFooter);
    setup.RightFooter(kPageFooter);
    setup.LeftMargin(app.InchesToPoints(0.590551181102362));
    setup.RightMargin(app.InchesToPoints(0.590551181102362));
    setup.TopMargin(app.InchesToPoints(0.590551181102362));
    setup.BottomMargin(app.InchesToPoints(0.590551181102362));
    setup.HeaderMargin(app.InchesToPoints(0.393700787401575));
    setup.FooterMargin(app.InchesToPoints(0.393700787401575));
    setup.CenterHorizontally(true);
    setup.Orientation(xlPortrait);
    setup.PaperSize(xlPaperA4);
    setup.Zoom(100);
  }
};

TEST_F(PageSetupTest, DefaultsAreTheSpreadsheets) {
  EXPECT_EQ(setup.PrintTitleRows(), "");
  EXPECT_EQ(setup.PrintTitleColumns(), "");
  EXPECT_EQ(setup.PrintArea(), "");
  for (const std::string& text : {setup.LeftHeader(), setup.CenterHeader(), setup.RightHeader(), setup.LeftFooter(),
                                  setup.CenterFooter(), setup.RightFooter()})
    EXPECT_EQ(text, "");
  struct Margin {
    const char* name;
    double points;
    double expected;
  };
  for (const Margin& m : std::vector<Margin>{{"left", setup.LeftMargin(), 54},
                                             {"right", setup.RightMargin(), 54},
                                             {"top", setup.TopMargin(), 72},
                                             {"bottom", setup.BottomMargin(), 72},
                                             {"header", setup.HeaderMargin(), 36},
                                             {"footer", setup.FooterMargin(), 36}})
    EXPECT_DOUBLE_EQ(m.points, m.expected) << m.name;
  EXPECT_FALSE(setup.CenterHorizontally());
  EXPECT_FALSE(setup.CenterVertically());
  EXPECT_EQ(setup.Orientation(), xlPortrait);
  EXPECT_EQ(setup.PaperSize(), xlPaperA4);
  EXPECT_EQ(setup.Zoom(), Variant(100.0));
  EXPECT_EQ(setup.zoomPercent(), 100);
  EXPECT_EQ(setup.FitToPagesWide(), Variant(1.0));
  EXPECT_EQ(setup.FitToPagesTall(), Variant(1.0));
  EXPECT_FALSE(setup.BlackAndWhite());
  EXPECT_FALSE(setup.PrintGridlines());
  EXPECT_EQ(setup.Order(), xlDownThenOver);
  EXPECT_EQ(setup.FirstPageNumber(), -4105);
  EXPECT_EQ(setup.values(), PageSetupValues{});
}

TEST_F(PageSetupTest, TheReportSetUpIsKeptAsWritten) {
  book.Saved(true);
  setUpReport();
  EXPECT_FALSE(book.Saved());
  EXPECT_EQ(setup.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(setup.PrintTitleColumns(), "$A:$B");
  EXPECT_EQ(setup.LeftFooter(), "&\"宋体,倾斜\"&6Tallowin");
  EXPECT_EQ(setup.RightFooter(), "&6页码: &P/&N ");  // the trailing blank stays
  EXPECT_NEAR(setup.LeftMargin(), k15mmPoints, 1e-5);
  EXPECT_NEAR(setup.BottomMargin(), k15mmPoints, 1e-5);
  EXPECT_NEAR(setup.HeaderMargin(), k10mmPoints, 1e-5);
  EXPECT_NEAR(setup.FooterMargin(), k10mmPoints, 1e-5);
  EXPECT_TRUE(setup.CenterHorizontally());
  EXPECT_EQ(setup.PaperSize(), 9);
  EXPECT_EQ(setup.Orientation(), 1);

  // "Shrink onto one A4 page": Zoom False, one page wide and one page tall.
  setup.Zoom(false);
  setup.FitToPagesWide(1);
  setup.FitToPagesTall(1);
  EXPECT_EQ(setup.Zoom(), Variant(false));
  EXPECT_EQ(setup.zoomPercent(), std::nullopt);
  EXPECT_EQ(setup.FitToPagesWide(), Variant(1.0));
  EXPECT_EQ(setup.FitToPagesTall(), Variant(1.0));

  setup.FitToPagesTall(false);  // as many pages down as needed
  EXPECT_EQ(setup.FitToPagesTall(), Variant(false));
  EXPECT_EQ(setup.values().fitToPagesTall, std::nullopt);
  setup.Zoom(85);
  EXPECT_EQ(setup.Zoom(), Variant(85.0));
}

// The growth chart's sheet is protected while its set-up is written: page
// set-up stays open to change on a protected sheet, as in the spreadsheet.
TEST_F(PageSetupTest, TheGrowthChartSetUpIsWrittenOnAProtectedSheet) {
  chart.Protect({.Password = "pw", .DrawingObjects = true, .Contents = true});
  PageSetup& page = chart.PageSetup();
  page.PrintArea("$A$1:$L$29");
  page.LeftFooter(kProductFooter);
  page.HeaderMargin(app.InchesToPoints(0.511811023622047));
  page.Orientation(xlLandscape);
  page.Zoom(false);
  page.FitToPagesWide(1);
  page.FitToPagesTall(1);
  EXPECT_EQ(page.PrintArea(), "$A$1:$L$29");
  EXPECT_EQ(page.printAreaAreas(), (std::vector<Area>{{1, 1, 29, 12}}));
  EXPECT_NEAR(page.HeaderMargin(), k13mmPoints, 1e-5);
  EXPECT_EQ(page.Orientation(), xlLandscape);
  EXPECT_EQ(page.RightFooter(), "");
  // Each sheet has its own set-up.
  EXPECT_EQ(setup.PrintArea(), "");
  EXPECT_EQ(setup.Orientation(), xlPortrait);
}

TEST_F(PageSetupTest, HeaderAndFooterTextsAreKeptByteForByte) {
  const std::vector<std::string> texts{"&\"宋体,倾斜\"&6第 &P 页，共 &N 页",
                                       "&6页码: &P/&N ",
                                       "&L&C&R",
                                       "  两端空格  ",
                                       "&&P 是页码",
                                       "",
                                       std::string(255, 'x')};
  const std::vector<std::function<void(const std::string&)>> setters{
      [&](const std::string& t) { setup.LeftHeader(t); },   [&](const std::string& t) { setup.CenterHeader(t); },
      [&](const std::string& t) { setup.RightHeader(t); },  [&](const std::string& t) { setup.LeftFooter(t); },
      [&](const std::string& t) { setup.CenterFooter(t); }, [&](const std::string& t) { setup.RightFooter(t); }};
  const std::vector<std::function<std::string()>> getters{
      [&] { return setup.LeftHeader(); }, [&] { return setup.CenterHeader(); }, [&] { return setup.RightHeader(); },
      [&] { return setup.LeftFooter(); }, [&] { return setup.CenterFooter(); }, [&] { return setup.RightFooter(); }};
  for (std::size_t i = 0; i < setters.size(); ++i) {
    for (const std::string& text : texts) {
      setters[i](text);
      EXPECT_EQ(getters[i](), text) << "section " << i;
    }
    setters[i]("");
  }
}

TEST_F(PageSetupTest, TitleAndAreaAddressesReadBackAbsolute) {
  struct Case {
    std::function<void(std::string_view)> set;
    std::function<std::string()> get;
    const char* written;
    const char* shown;
  };
  auto rows = [&](std::string_view t) { setup.PrintTitleRows(t); };
  auto columns = [&](std::string_view t) { setup.PrintTitleColumns(t); };
  auto area = [&](std::string_view t) { setup.PrintArea(t); };
  auto getRows = [&] { return setup.PrintTitleRows(); };
  auto getColumns = [&] { return setup.PrintTitleColumns(); };
  auto getArea = [&] { return setup.PrintArea(); };
  for (const Case& c : std::vector<Case>{{rows, getRows, "1:2", "$1:$2"},
                                         {rows, getRows, "$2:$2", "$2:$2"},
                                         {rows, getRows, "报表!$3:$5", "$3:$5"},
                                         {rows, getRows, "", ""},
                                         {columns, getColumns, "A:B", "$A:$B"},
                                         {columns, getColumns, "$C:$C", "$C:$C"},
                                         {columns, getColumns, "", ""},
                                         {area, getArea, "A1:L29", "$A$1:$L$29"},
                                         {area, getArea, "$B$3", "$B$3"},
                                         {area, getArea, "A1:C3,E1:F2", "$A$1:$C$3,$E$1:$F$2"},
                                         {area, getArea, "1:5", "$1:$5"},
                                         {area, getArea, "", ""}}) {
    c.set(c.written);
    EXPECT_EQ(c.get(), c.shown) << c.written;
  }
}

// A refused value raises 1004 and leaves the set-up, and the workbook's
// saved state, as they were.
TEST_F(PageSetupTest, InvalidValuesAreRefusedAndChangeNothing) {
  setUpReport();
  setup.PrintArea("$A$1:$H$40");
  const PageSetupValues before = setup.values();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"zoom 5", [&] { setup.Zoom(5); }},
      {"zoom 9", [&] { setup.Zoom(9); }},
      {"zoom 401", [&] { setup.Zoom(401); }},
      {"zoom True", [&] { setup.Zoom(true); }},
      {"zero pages wide", [&] { setup.FitToPagesWide(0); }},
      {"pages tall beyond the dialog", [&] { setup.FitToPagesTall(32768); }},
      {"pages wide True", [&] { setup.FitToPagesWide(true); }},
      {"negative left margin", [&] { setup.LeftMargin(-1); }},
      {"negative footer margin", [&] { setup.FooterMargin(-0.01); }},
      {"margin not a number", [&] { setup.TopMargin(nan); }},
      {"infinite margin", [&] { setup.RightMargin(infinity); }},
      {"margin wider than any paper", [&] { setup.BottomMargin(44 * 72 + 1); }},
      {"title rows that are cells", [&] { setup.PrintTitleRows("$A$1:$B$2"); }},
      {"title rows that are columns", [&] { setup.PrintTitleRows("A:B"); }},
      {"title rows in two parts", [&] { setup.PrintTitleRows("1:2,4:5"); }},
      {"title rows of another sheet", [&] { setup.PrintTitleRows("成长图!$1:$2"); }},
      {"title rows not an address", [&] { setup.PrintTitleRows("标题行"); }},
      {"title columns that are rows", [&] { setup.PrintTitleColumns("1:2"); }},
      {"print area not an address", [&] { setup.PrintArea("A1:"); }},
      {"print area beyond the grid", [&] { setup.PrintArea("A1:XFE2"); }},
      {"print area of another sheet", [&] { setup.PrintArea("成长图!A1:B2"); }},
      {"orientation 3", [&] { setup.Orientation(static_cast<XlPageOrientation>(3)); }},
      {"paper 0", [&] { setup.PaperSize(static_cast<XlPaperSize>(0)); }},
      {"paper 42", [&] { setup.PaperSize(static_cast<XlPaperSize>(42)); }},
      {"order 0", [&] { setup.Order(static_cast<XlOrder>(0)); }},
      {"first page 0", [&] { setup.FirstPageNumber(0); }},
      {"first page beyond the dialog", [&] { setup.FirstPageNumber(32768); }},
      {"header not UTF-8", [&] { setup.CenterHeader("\xff\xfe"); }},
      {"one footer section over 255 characters", [&] { setup.CenterFooter(std::string(256, 'x')); }},
      // The three sections of a footer are one text in the file.
      {"footer sections over 255 characters together", [&] { setup.CenterFooter(std::string(240, 'x')); }},
      {"restore of out-of-range values", [&] {
         PageSetupValues bad = before;
         bad.zoom = 1000;
         setup.restore(bad);
       }}};
  for (const Case& c : cases) {
    book.Saved(true);
    EXPECT_EQ(errorNumber(c.change), kRefused) << c.what;
    EXPECT_EQ(setup.values(), before) << c.what;
    EXPECT_TRUE(book.Saved()) << c.what;
  }
}

TEST_F(PageSetupTest, TheLimitsThemselvesAreAccepted) {
  setup.Zoom(10);
  EXPECT_EQ(setup.zoomPercent(), 10);
  setup.Zoom(400);
  EXPECT_EQ(setup.zoomPercent(), 400);
  setup.FitToPagesWide(32767);
  EXPECT_EQ(setup.FitToPagesWide(), Variant(32767.0));
  setup.LeftMargin(0);
  EXPECT_EQ(setup.LeftMargin(), 0.0);
  setup.FirstPageNumber(1);
  EXPECT_EQ(setup.FirstPageNumber(), 1);
  setup.FirstPageNumber(xlAutomatic);
  EXPECT_EQ(setup.FirstPageNumber(), xlAutomatic);
  setup.Order(xlOverThenDown);
  EXPECT_EQ(setup.Order(), 2);
  setup.LeftFooter(std::string(85, 'a'));  // 85 + 170 = 255 characters in the footer
  setup.CenterFooter(std::string(170, 'b'));
  EXPECT_EQ(setup.CenterFooter().size(), 170U);
  setup.CenterHeader("页眉");  // the header counts on its own
  EXPECT_EQ(setup.CenterHeader(), "页眉");
}

TEST_F(PageSetupTest, PrintTitlesAndPrintAreaFollowRowsAndColumns) {
  setup.PrintTitleRows("$1:$2");
  setup.PrintTitleColumns("$A:$B");
  setup.PrintArea("$A$1:$H$40");
  struct Step {
    const char* edit;
    std::function<void()> run;
    const char* rows;
    const char* columns;
    const char* area;
  };
  const std::vector<Step> steps{
      {"two rows above", [&] { report.Rows("1:2").Insert(); }, "$3:$4", "$A:$B", "$A$3:$H$42"},
      {"a row inside the titles", [&] { report.Rows(4).Insert(); }, "$3:$5", "$A:$B", "$A$3:$H$43"},
      {"a column before the titles", [&] { report.Columns("A").Insert(); }, "$3:$5", "$B:$C", "$B$3:$I$43"},
      {"a row of the titles deleted", [&] { report.Rows(3).Delete(); }, "$3:$4", "$B:$C", "$B$3:$I$42"},
      {"the blank rows above deleted", [&] { report.Rows("1:2").Delete(); }, "$1:$2", "$B:$C", "$B$1:$I$40"},
      {"cells shifted below the area", [&] { report.Range("A41:B41").Insert(xlShiftDown); }, "$1:$2", "$B:$C",
       "$B$1:$I$40"},
      {"the title rows deleted", [&] { report.Rows("1:2").Delete(); }, "", "$B:$C", "$B$1:$I$38"},
      {"the title columns deleted", [&] { report.Columns("B:C").Delete(); }, "", "", "$B$1:$G$38"},
      {"the area's columns deleted", [&] { report.Columns("A:H").Delete(); }, "", "", ""}};
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(setup.PrintTitleRows(), step.rows) << step.edit;
    EXPECT_EQ(setup.PrintTitleColumns(), step.columns) << step.edit;
    EXPECT_EQ(setup.PrintArea(), step.area) << step.edit;
  }
}

TEST_F(PageSetupTest, EditsOfAnotherSheetLeaveTheSetUpAlone) {
  setup.PrintTitleRows("$1:$2");
  chart.PageSetup().PrintArea("$A$1:$L$29");
  chart.Rows("1:3").Insert();
  EXPECT_EQ(setup.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(chart.PageSetup().PrintArea(), "$A$4:$L$32");
}

// A deleted sheet's set-up stops listening: later edits of other sheets must
// not reach it (the sanitizer build would catch a dangling listener).
TEST_F(PageSetupTest, ADeletedSheetsSetUpNoLongerListens) {
  Worksheet& scratch = book.addSheet("临时");
  scratch.PageSetup().PrintTitleRows("$1:$1");
  scratch.Delete();
  report.Rows(1).Insert();
  setup.PrintTitleRows("$2:$2");
  report.Rows(1).Delete();
  EXPECT_EQ(setup.PrintTitleRows(), "$1:$1");
}

TEST_F(PageSetupTest, TheFilesLayerSeesTheDefinedNamesAreas) {
  EXPECT_TRUE(setup.printTitlesAreas().empty());
  EXPECT_TRUE(setup.printAreaAreas().empty());
  setup.PrintTitleRows("$1:$2");
  EXPECT_EQ(setup.printTitlesAreas(), (std::vector<Area>{Area::rows(1, 2)}));
  setup.PrintTitleColumns("$A:$B");
  setup.PrintArea("$A$1:$C$3,$E$1:$F$2");
  // Print_Titles lists the columns first, as the file writes them.
  EXPECT_EQ(setup.printTitlesAreas(), (std::vector<Area>{Area::columns(1, 2), Area::rows(1, 2)}));
  EXPECT_EQ(setup.printAreaAreas(), (std::vector<Area>{{1, 1, 3, 3}, {1, 5, 2, 6}}));

  // A set-up read from a file comes back whole, and the workbook stays saved.
  PageSetupValues read;
  read.printTitleRows = Area::rows(3, 3);
  read.leftFooter = kProductFooter;
  read.orientation = xlLandscape;
  read.zoom.reset();
  book.Saved(true);
  chart.PageSetup().restore(read);
  EXPECT_EQ(chart.PageSetup().values(), read);
  EXPECT_EQ(chart.PageSetup().PrintTitleRows(), "$3:$3");
  EXPECT_TRUE(book.Saved());
}

}  // namespace
}  // namespace tallowin::host
