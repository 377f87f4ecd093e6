// The growth chart report: one landscape page per student, for the whole
// class or for one student found by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_workbook.h"
#include "reports/clsPrintReport.h"

namespace tallowin::reports {
namespace {

using host::ScriptedAnswer;
using host::Variant;

constexpr const char* kRangeQuestion =
    "要打印全班学生，还是某个学生的成长图？打印全班学生请点【是】，打印某个学生请点【否】。";
constexpr const char* kNotFound = "未找到指定的学生！请确保学生姓名与“试卷分”表中的一致。";

std::vector<Variant> positions(int from, int to) {
  std::vector<Variant> list;
  for (int i = from; i <= to; ++i) list.emplace_back(static_cast<double>(i));
  return list;
}

TEST(PrintChart, WholeClassPrintsOnePagePerStudent) {
  ReportWorkbook w;
  w.answer({ScriptedAnswer::pressing(host::vbYes)});
  clsPrintReport().PrintChart();

  ASSERT_EQ(w.transcript().size(), 1u);
  EXPECT_EQ(w.transcript()[0].prompt, kRangeQuestion);
  EXPECT_EQ(w.transcript()[0].title, "选择打印范围");
  EXPECT_EQ(w.transcript()[0].flags, host::vbYesNoCancel);

  ASSERT_EQ(w.printer->jobs().size(), 40u);
  EXPECT_EQ(w.printer->pickedStudents, positions(1, 40));
  for (const host::PrintJob& job : w.printer->jobs()) {
    EXPECT_EQ(job.sheetName, "成长图");
    EXPECT_EQ(host::titleOf(job), "成长图");
    EXPECT_EQ(job.copies, 1);
    EXPECT_TRUE(job.collate);
    EXPECT_EQ(job.areas, std::vector<engine::Area>{(engine::Area{1, 1, 29, 12})});  // A1:L29
  }
  EXPECT_EQ(w.chart().Range("A2").Value(), Variant(40.0));
  EXPECT_EQ(&w.app.ActiveSheet(), &w.chart());
}

TEST(PrintChart, PageSetUpForOneLandscapePage) {
  ReportWorkbook w(3, 1);
  w.answer({ScriptedAnswer::pressing(host::vbYes)});
  clsPrintReport().PrintChart();
  const host::PageSetup& page = w.chart().PageSetup();
  const double cm = 72 / 2.54;
  EXPECT_EQ(page.PrintArea(), "$A$1:$L$29");
  EXPECT_EQ(page.LeftFooter(), "&\"宋体,倾斜\"&6Tallowin");
  for (double margin : {page.LeftMargin(), page.RightMargin(), page.TopMargin(), page.BottomMargin()})
    EXPECT_NEAR(margin, 1.5 * cm, 1e-9);
  EXPECT_NEAR(page.HeaderMargin(), 1.3 * cm, 1e-9);
  EXPECT_NEAR(page.FooterMargin(), 1.3 * cm, 1e-9);
  EXPECT_TRUE(page.CenterHorizontally());
  EXPECT_EQ(page.Orientation(), host::xlLandscape);
  EXPECT_EQ(page.PaperSize(), host::xlPaperA4);
  EXPECT_EQ(page.Zoom(), Variant(false));
  EXPECT_EQ(page.FitToPagesWide(), Variant(1.0));
  EXPECT_EQ(page.FitToPagesTall(), Variant(1.0));
  ASSERT_EQ(w.printer->jobs().size(), 3u);
  EXPECT_EQ(w.printer->jobs().front().pageSetup, page.values());
}

// One student by name: the first exact match is printed; anything else
// prints nothing, and only a name missing from the class says so.
TEST(PrintChart, OneStudentByName) {
  struct Case {
    const char* what;
    ScriptedAnswer answer;
    std::vector<Variant> printed;  // the positions printed
    bool notFound;
  };
  const std::vector<Case> cases{
      {"a name in the class", ScriptedAnswer::typing("学生07"), positions(7, 7), false},
      {"a name twice in the class: the first", ScriptedAnswer::typing("学生03"), positions(3, 3), false},
      {"the last student", ScriptedAnswer::typing("学生40"), positions(40, 40), false},
      {"an extra blank", ScriptedAnswer::typing("学生07 "), {}, true},
      {"another case", ScriptedAnswer::typing("tom"), {}, true},
      {"a name of another class", ScriptedAnswer::typing("学生41"), {}, true},
      {"an empty answer", ScriptedAnswer::typing(""), {}, false},
      {"cancel", ScriptedAnswer::pressing(host::vbCancel), {}, false},
  };
  for (const Case& c : cases) {
    ReportWorkbook w;
    w.raw().Range("B20").Value("学生03");  // position 18 has the name of position 3
    w.raw().Range("B21").Value("Tom");
    w.answer({ScriptedAnswer::pressing(host::vbNo), c.answer});
    clsPrintReport().PrintChart();

    EXPECT_EQ(w.printer->pickedStudents, c.printed) << c.what;
    ASSERT_EQ(w.transcript().size(), c.notFound ? 3u : 2u) << c.what;
    const host::PromptRecord& name = w.transcript()[1];
    EXPECT_EQ(name.kind, host::BoxKind::InputBox) << c.what;
    EXPECT_EQ(name.prompt, "请输入要打印的学生姓名：") << c.what;
    EXPECT_EQ(name.title, "指定学生") << c.what;
    if (!c.notFound) continue;
    EXPECT_EQ(w.transcript()[2].prompt, kNotFound) << c.what;
    EXPECT_EQ(w.transcript()[2].flags, host::vbOKOnly) << c.what;
    EXPECT_EQ(w.transcript()[2].title, "Tallowin") << c.what;
    EXPECT_EQ(w.chart().Range("A2").Value(), Variant(1.0)) << c.what;  // as the workbook left it
  }
}

// A name cell holding a number matches the digits typed for it.
TEST(PrintChart, ANumberAsANameMatchesItsDigits) {
  ReportWorkbook w(5, 1);
  w.raw().Range("B6").Value(2024);  // position 4
  w.answer({ScriptedAnswer::pressing(host::vbNo), ScriptedAnswer::typing("2024")});
  clsPrintReport().PrintChart();
  EXPECT_EQ(w.printer->pickedStudents, positions(4, 4));
}

TEST(PrintChart, CancelChangesNothing) {
  for (const ScriptedAnswer& cancel : {ScriptedAnswer::pressing(host::vbCancel), ScriptedAnswer::closing()}) {
    ReportWorkbook w(3, 1);
    const host::PageSetupValues before = w.chart().PageSetup().values();
    w.answer({cancel});
    clsPrintReport().PrintChart();
    EXPECT_EQ(w.chart().PageSetup().values(), before);
    EXPECT_TRUE(w.printer->jobs().empty());
    EXPECT_EQ(w.transcript().size(), 1u);
    EXPECT_EQ(&w.app.ActiveSheet(), &w.chart());
  }
}

TEST(PrintChart, AnEmptyClassPrintsNothingAndSaysNothing) {
  ReportWorkbook w(0, 1);
  ASSERT_EQ(w.settings().Range("B2").Value(), Variant(0.0));
  w.answer({ScriptedAnswer::pressing(host::vbYes)});
  clsPrintReport().PrintChart();
  EXPECT_TRUE(w.printer->jobs().empty());
  EXPECT_EQ(w.transcript().size(), 1u);
  EXPECT_EQ(w.chart().PageSetup().Orientation(), host::xlLandscape);  // set up all the same
}

// Under "2k" the Growth Chart sheet's protection allows no formatting; the
// page set-up and A2 are written all the same.
TEST(PrintChart, Marker2000PrintsThroughTheProtection) {
  ReportWorkbook w(3, 1, "9.0");
  ASSERT_TRUE(w.chart().ProtectContents());
  w.answer({ScriptedAnswer::pressing(host::vbYes)});
  clsPrintReport().PrintChart();
  EXPECT_EQ(w.printer->pickedStudents, positions(1, 3));
  EXPECT_TRUE(w.chart().ProtectContents());
}

}  // namespace
}  // namespace tallowin::reports
