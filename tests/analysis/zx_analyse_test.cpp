// The tracking comparison on the Report sheet: the prompts and their
// refusals, the table (scores, ranks, changes, rise and fall counts, title),
// the steps that are skipped when they fail, the layout, the page set-up and
// the two closing questions with the print job.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/clsZXAnalyse.h"
#include "analysis_workbook.h"
#include "engine/NumberText.h"
#include "support/host_errors.h"

namespace tallowin::analysis {
namespace {

using fixture::AnalysisWorkbook;
using fixture::ClassOptions;
using fixture::inputBox;
using fixture::messageBox;
using host::PromptRecord;
using host::ScriptedAnswer;
using host::Variant;

constexpr const char* kEarlierPrompt = "要与前面哪一次考试作对比：";
constexpr const char* kEarlierDefault = "在此处输入要与之比较的考试的次数";
constexpr const char* kSourcePrompt = "数据来源于以下哪一张表：\r\n\r\n1表示试卷分；  2表示折算分；  3表示标准分";
constexpr const char* kSourceDefault = "在此处输入以上三个数字之一";
constexpr const char* kFitQuestion = "你需要将数据缩放到一张A4纸中吗？";
constexpr const char* kPrintQuestion = "你需要立即打印出来吗？";

// One row of the Report sheet, A to H, each cell as the sheet shows it,
// separated by "|"; also checks that no formula is left.
std::string reportRow(AnalysisWorkbook& wb, int row) {
  std::string text;
  for (int col = 1; col <= 8; ++col) {
    const host::Range cell = wb.report().Cells(row, col);
    EXPECT_FALSE(cell.HasFormula()) << cell.Address(false, false);
    const Variant value = cell.Value();
    if (col > 1) text += "|";
    if (value.isNumber()) text += engine::numberToText(value.asNumber());
    if (value.isText()) text += value.asText();
    if (value.isError()) text += engine::errorText(value.asError());
  }
  return text;
}

std::vector<std::string> reportRows(AnalysisWorkbook& wb, int first, int last) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) rows.push_back(reportRow(wb, row));
  return rows;
}

// Two tests, 期中 and the current 期末, with the given raw marks.
ClassOptions twoTests(std::vector<std::string> students = {"张三", "李四", "王五"}) {
  return ClassOptions{.tests = {{"期中"}, {"期末"}}, .students = std::move(students)};
}

void answer(AnalysisWorkbook& wb, std::vector<ScriptedAnswer> answers) {
  for (ScriptedAnswer& a : answers) wb.prompts->add(std::move(a));
}

// The two numbers typed, then No to both questions.
void answerNumbers(AnalysisWorkbook& wb, const char* test, const char* source) {
  answer(wb, {ScriptedAnswer::typing(test), ScriptedAnswer::typing(source), ScriptedAnswer::word("no"),
              ScriptedAnswer::word("no")});
}

TEST(ZXAnalyse, ThreeStudentsComparedWithTheEarlierTest) {
  AnalysisWorkbook wb(twoTests());
  wb.marks(wb.raw(), 1, {"80", "90", "70"});
  wb.marks(wb.raw(), 2, {"85", "80", "90"});
  wb.report().Range("J40").Value("上次的报表");
  answerNumbers(wb, "1", "1");
  clsZXAnalyse().ZXAnalyse();

  EXPECT_EQ(wb.report().Range("A1").Value(), Variant("初一(3)班数学期中与期末（试卷分）对比跟踪分析"));
  EXPECT_EQ(reportRows(wb, 2, 7), (std::vector<std::string>{
                                      "学号|姓名|期中|名次|期末|名次|成绩升降|名次升降",
                                      "1|张三|80|2|85|2|5|0",
                                      "2|李四|90|1|80|3|-10|-2",
                                      "3|王五|70|3|90|1|20|2",
                                      "|||||上升人数|2|1",
                                      "|||||下降人数|1|1",
                                  }));
  EXPECT_TRUE(wb.report().Range("J40").Value().isEmpty());  // the sheet was cleared first
  EXPECT_EQ(wb.prompts->transcript(), (std::vector<PromptRecord>{
                                          inputBox(kEarlierPrompt, "上一次考试", kEarlierDefault, "1"),
                                          inputBox(kSourcePrompt, "数据来源", kSourceDefault, "1"),
                                          messageBox(kFitQuestion, 4, "Tallowin", "no"),
                                          messageBox(kPrintQuestion, 4, "Tallowin", "no"),
                                      }));
  EXPECT_TRUE(wb.printer->jobs().empty());
  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.report());
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "A1");
  EXPECT_TRUE(wb.app.ScreenUpdating());
  EXPECT_FALSE(wb.app.CutCopyMode());
}

TEST(ZXAnalyse, SourceSheetByNumber) {
  struct Case {
    const char* source;
    const char* sheet;
    const char* firstStudent;
  };
  for (const Case& c : {Case{"1", "试卷分", "1|张三|80|1|85|1|5|0"}, Case{"2", "折算分", "1|张三|40|1|42.5|1|2.5|0"},
                        Case{"3", "标准分", "1|张三|0.5|1|-0.5|1|-1|0"}}) {
    AnalysisWorkbook wb(twoTests({"张三"}));
    wb.marks(wb.raw(), 1, {"80"});
    wb.marks(wb.raw(), 2, {"85"});
    wb.marks(wb.converted(), 1, {"40"});
    wb.marks(wb.converted(), 2, {"42.5"});
    wb.marks(wb.standard(), 1, {"0.5"});
    wb.marks(wb.standard(), 2, {"-0.5"});
    answerNumbers(wb, "1", c.source);
    clsZXAnalyse().ZXAnalyse();
    EXPECT_EQ(reportRow(wb, 3), c.firstStudent) << c.sheet;
    EXPECT_EQ(wb.report().Range("A1").Value(),
              Variant(std::string("初一(3)班数学期中与期末（") + c.sheet + "）对比跟踪分析"));
  }
}

TEST(ZXAnalyse, RanksChangesAndCounts) {
  struct Case {
    const char* what;
    std::vector<std::string> earlier;
    std::vector<std::string> current;
    std::vector<std::string> rows;  // rows 3 to L + 1
  };
  const std::vector<Case> cases{
      {"equal scores share a rank",
       {"90", "90", "80"},
       {"90", "90", "80"},
       {"1|张三|90|1|90|1|0|0", "2|李四|90|1|90|1|0|0", "3|王五|80|3|80|3|0|0", "|||||上升人数|0|0",
        "|||||下降人数|0|0"}},
      // A blank current score: its rank is the host's error, the score change
      // counts the blank as 0 (and falls), the rank change stays empty.
      {"no current score",
       {"80", "90", "70"},
       {"", "80", "90"},
       {"1|张三|80|2||#N/A|-80|", "2|李四|90|1|80|2|-10|-1", "3|王五|70|3|90|1|20|2", "|||||上升人数|1|1",
        "|||||下降人数|2|1"}},
      // An absence mark cannot be subtracted or ranked: both changes stay empty.
      {"absence mark",
       {"缺考", "90", "70"},
       {"85", "80", "90"},
       {"1|张三|缺考|#VALUE!|85|2||", "2|李四|90|1|80|3|-10|-2", "3|王五|70|2|90|1|20|1", "|||||上升人数|1|1",
        "|||||下降人数|1|1"}},
  };
  for (const Case& c : cases) {
    AnalysisWorkbook wb(twoTests());
    wb.marks(wb.raw(), 1, c.earlier);
    wb.marks(wb.raw(), 2, c.current);
    answerNumbers(wb, "1", "1");
    clsZXAnalyse().ZXAnalyse();
    EXPECT_EQ(reportRows(wb, 3, 7), c.rows) << c.what;
    EXPECT_EQ(wb.prompts->transcript().size(), 4u) << c.what;  // nothing told about the skipped steps
  }
}

// An empty name row: the student below it is compared like the others, and
// the empty row holds no rank and no change.
TEST(ZXAnalyse, StudentsBelowAnEmptyNameRowAreCompared) {
  AnalysisWorkbook wb(twoTests({"张三", "李四", "", "赵六"}));
  wb.marks(wb.raw(), 1, {"80", "90", "", "60"});
  wb.marks(wb.raw(), 2, {"85", "80", "", "70"});
  answerNumbers(wb, "1", "1");
  clsZXAnalyse().ZXAnalyse();
  EXPECT_EQ(reportRows(wb, 3, 9),
            (std::vector<std::string>{"1|张三|80|2|85|1|5|1", "2|李四|90|1|80|2|-10|-1", "|||||||",
                                      "4|赵六|60|3|70|3|10|0", "|||||上升人数|2|1", "|||||下降人数|1|1", "|||||||"}));
  // The frame reaches the falling count's row 8: the last name's row 6, plus two.
  EXPECT_EQ(wb.report().Range("H8").Borders(host::xlEdgeBottom).Weight(), host::xlThin);
  EXPECT_EQ(wb.report().Range("A8").Borders(host::xlEdgeTop).Weight(), host::xlHairline);
  EXPECT_EQ(wb.report().Range("A9").Borders(host::xlEdgeBottom).LineStyle(), host::xlLineStyleNone);
}

TEST(ZXAnalyse, NumbersAndNamesAreCopiedAsTheyAre) {
  AnalysisWorkbook wb(twoTests({"张三"}));
  wb.raw().Range("A3").StoreValue(Variant("001"));
  wb.marks(wb.raw(), 1, {"80"});
  wb.marks(wb.raw(), 2, {"85"});
  answerNumbers(wb, "1", "1");
  clsZXAnalyse().ZXAnalyse();
  EXPECT_EQ(wb.report().Range("A3").Value(), Variant("001"));  // a text number keeps its zeros
}

TEST(ZXAnalyse, EarlierTestFromTheStartOfTheAnswer) {
  struct Case {
    const char* typed;
    const char* earlierName;  // C2 of the Report sheet
  };
  // Halves go to the even number; a test beyond the list is accepted.
  for (const Case& c :
       {Case{"2.5", "二"}, Case{"3.5", "四"}, Case{"3abc", "三"}, Case{" 1 ", "一"}, Case{"5", "五"}, Case{"7", ""}}) {
    AnalysisWorkbook wb(ClassOptions{.tests = {{"一"}, {"二"}, {"三"}, {"四"}, {"五"}}});
    answerNumbers(wb, c.typed, "1");
    clsZXAnalyse().ZXAnalyse();
    EXPECT_EQ(wb.report().Range("C2").Value(), Variant(c.earlierName)) << c.typed;
    EXPECT_EQ(wb.report().Range("E2").Value(), Variant("五")) << c.typed;
  }
}

TEST(ZXAnalyse, BadNumbersAreRefusedBeforeAnythingChanges) {
  using A = ScriptedAnswer;
  struct Case {
    std::vector<ScriptedAnswer> answers;  // the last one closes the message box
    std::vector<PromptRecord> transcript;
  };
  const PromptRecord badTest = messageBox("你输入的考试次数无效！", 0, "出错啦", "ok");
  const PromptRecord badSource = messageBox("你输入的数据来源工作表的编号无效！", 0, "出错啦", "ok");
  auto earlier = [](const char* answered) { return inputBox(kEarlierPrompt, "上一次考试", kEarlierDefault, answered); };
  auto source = [](const char* answered) { return inputBox(kSourcePrompt, "数据来源", kSourceDefault, answered); };
  const A ok = A::pressing(host::vbOK);
  const std::vector<Case> cases{
      {{A::typing("0"), ok}, {earlier("0"), badTest}},
      {{A::typing("-1"), ok}, {earlier("-1"), badTest}},
      {{A::typing("0.5"), ok}, {earlier("0.5"), badTest}},  // 0 by halves to even
      {{A::typing("第一次"), ok}, {earlier("第一次"), badTest}},
      {{A::pressing(host::vbCancel), ok}, {earlier(""), badTest}},
      {{ok, ok}, {earlier(kEarlierDefault), badTest}},  // the default text left as it is
      {{A::typing("1"), A::typing("0"), ok}, {earlier("1"), source("0"), badSource}},
      {{A::typing("1"), A::typing("4"), ok}, {earlier("1"), source("4"), badSource}},
      {{A::typing("1"), A::typing("3.5"), ok}, {earlier("1"), source("3.5"), badSource}},
      {{A::typing("1"), A::closing(), ok}, {earlier("1"), source(""), badSource}},
      {{A::typing("1"), ok, ok}, {earlier("1"), source(kSourceDefault), badSource}},
  };
  for (const Case& c : cases) {
    AnalysisWorkbook wb(twoTests());
    wb.report().Range("A1").Value("上次的报表");
    answer(wb, c.answers);
    clsZXAnalyse().ZXAnalyse();
    EXPECT_EQ(wb.prompts->transcript(), c.transcript) << c.transcript.back().prompt;
    EXPECT_EQ(wb.prompts->answersLeft(), 0u);
    EXPECT_EQ(wb.report().Range("A1").Value(), Variant("上次的报表"));
    EXPECT_EQ(&wb.app.ActiveSheet(), &wb.settings());
    EXPECT_TRUE(wb.app.ScreenUpdating());
  }
}

TEST(ZXAnalyse, FailuresBeforeTheTableStandsEndTheCommand) {
  struct Case {
    const char* what;
    const char* test;
    const char* source;
    void (*prepare)(AnalysisWorkbook&);
    int error;
    bool reportCleared;
  };
  const std::vector<Case> cases{
      {"test number too large", "40000", "1", [](AnalysisWorkbook&) {}, host::kOverflow, false},
      {"source number too large", "1", "99999", [](AnalysisWorkbook&) {}, host::kOverflow, false},
      {"current test not a number", "1", "1",
       [](AnalysisWorkbook& wb) {
         wb.settings().Unprotect(fixture::kSheetPassword);
         wb.settings().Range("D2").Value("期末");
       },
       host::kTypeMismatch, false},
      {"source sheet missing", "1", "2", [](AnalysisWorkbook& wb) { wb.converted().Delete(); },
       host::kSubscriptOutOfRange, true},
  };
  for (const Case& c : cases) {
    AnalysisWorkbook wb(twoTests());
    c.prepare(wb);
    wb.report().Range("A1").Value("上次的报表");
    answer(wb, {ScriptedAnswer::typing(c.test), ScriptedAnswer::typing(c.source)});
    EXPECT_EQ(host::errorNumber([] { clsZXAnalyse().ZXAnalyse(); }), c.error) << c.what;
    EXPECT_EQ(wb.report().Range("A1").Value().isEmpty(), c.reportCleared) << c.what;
  }
}

// A printer that cannot print, as when none is installed.
class BrokenPrinter : public host::Printer {
 public:
  void print(const host::PrintJob&) override { throw host::Error(host::kRefused, "打印机没有响应"); }
};

TEST(ZXAnalyse, LaterStepsThatFailAreSkippedSilently) {
  // No printer: the print step fails, the command ends quietly.
  {
    ClassOptions options = twoTests();
    options.printer = std::make_shared<BrokenPrinter>();
    AnalysisWorkbook wb(options);
    answer(wb, {ScriptedAnswer::typing("1"), ScriptedAnswer::typing("1"), ScriptedAnswer::word("no"),
                ScriptedAnswer::word("yes")});
    EXPECT_NO_THROW(clsZXAnalyse().ZXAnalyse());
    EXPECT_EQ(wb.prompts->transcript().size(), 4u);
    EXPECT_TRUE(wb.app.ScreenUpdating());
  }
  // A student count that is no number: the table area cannot be selected,
  // so the table's formats go to the selection as it stands (A1) and every
  // later step still runs.
  {
    AnalysisWorkbook wb(twoTests());
    wb.marks(wb.raw(), 1, {"80", "90", "70"});
    wb.marks(wb.raw(), 2, {"85", "80", "90"});
    wb.settings().Unprotect(fixture::kSheetPassword);
    wb.settings().Range("B2").Value("三人");
    answer(wb, {ScriptedAnswer::typing("1"), ScriptedAnswer::typing("1"), ScriptedAnswer::word("yes"),
                ScriptedAnswer::word("yes")});
    EXPECT_NO_THROW(clsZXAnalyse().ZXAnalyse());
    EXPECT_EQ(reportRow(wb, 5), "3|王五|70|3|90|1|20|2");
    EXPECT_EQ(wb.report().Range("A2").HorizontalAlignment(), host::xlHAlignGeneral);
    EXPECT_EQ(wb.report().Range("B3").Borders(host::xlEdgeLeft).LineStyle(), host::xlLineStyleNone);
    EXPECT_EQ(wb.report().Range("A1").Borders(host::xlEdgeLeft).Weight(), host::xlThin);
    EXPECT_EQ(wb.report().PageSetup().PrintTitleRows(), "$1:$2");
    EXPECT_EQ(wb.printer->jobs().size(), 1u);
  }
}

TEST(ZXAnalyse, TableLayout) {
  std::vector<std::string> students;
  for (int i = 1; i <= 40; ++i) students.push_back("学生" + std::to_string(i));
  AnalysisWorkbook wb(twoTests(students));
  answerNumbers(wb, "1", "1");
  clsZXAnalyse().ZXAnalyse();

  // A thin frame around A2:H44 with hairlines between all cells; rows 43 and
  // 44 are the counting rows.
  EXPECT_EQ(wb.report().Range("F43").Value(), Variant("上升人数"));
  EXPECT_EQ(wb.report().Range("F44").Value(), Variant("下降人数"));
  struct Edge {
    const char* cell;
    host::XlBordersIndex edge;
    int weight;
  };
  for (const Edge& e : {Edge{"A2", host::xlEdgeLeft, host::xlThin}, Edge{"A2", host::xlEdgeTop, host::xlThin},
                        Edge{"H2", host::xlEdgeRight, host::xlThin}, Edge{"H44", host::xlEdgeBottom, host::xlThin},
                        Edge{"A44", host::xlEdgeLeft, host::xlThin}, Edge{"D20", host::xlEdgeLeft, host::xlHairline},
                        Edge{"D20", host::xlEdgeTop, host::xlHairline}, Edge{"H3", host::xlEdgeTop, host::xlHairline},
                        Edge{"A44", host::xlEdgeTop, host::xlHairline}}) {
    const host::Border border = wb.report().Range(e.cell).Borders(e.edge);
    EXPECT_EQ(border.LineStyle(), host::xlContinuous) << e.cell << " " << e.edge;
    EXPECT_EQ(border.Weight(), e.weight) << e.cell << " " << e.edge;
    EXPECT_EQ(border.ColorIndex(), host::xlColorIndexAutomatic) << e.cell << " " << e.edge;
  }
  EXPECT_EQ(wb.report().Range("A45").Borders(host::xlEdgeBottom).LineStyle(), host::xlLineStyleNone);
  EXPECT_EQ(wb.report().Range("I2").Borders(host::xlEdgeRight).LineStyle(), host::xlLineStyleNone);
  for (const char* cell : {"A2", "H44", "D20"}) {
    const host::Range r = wb.report().Range(cell);
    EXPECT_EQ(r.HorizontalAlignment(), host::xlCenter) << cell;
    EXPECT_EQ(r.VerticalAlignment(), host::xlCenter) << cell;
    EXPECT_TRUE(r.WrapText()) << cell;
    EXPECT_EQ(r.Font().Name(), "宋体") << cell;
    EXPECT_EQ(r.Font().Size(), 10) << cell;
    EXPECT_FALSE(r.Font().Bold()) << cell;
  }
  // The title, bold and centred across A1:H1.
  for (const char* cell : {"A1", "H1"}) {
    const host::Range r = wb.report().Range(cell);
    EXPECT_EQ(r.HorizontalAlignment(), host::xlCenterAcrossSelection) << cell;
    EXPECT_EQ(r.Font().Name(), "宋体") << cell;
    EXPECT_TRUE(r.Font().Bold()) << cell;
    EXPECT_EQ(r.Font().Size(), 14) << cell;
  }
  EXPECT_NE(wb.report().Range("I1").HorizontalAlignment(), host::xlCenterAcrossSelection);
}

TEST(ZXAnalyse, PageSetUpForA4) {
  AnalysisWorkbook wb(twoTests());
  answerNumbers(wb, "1", "1");
  clsZXAnalyse().ZXAnalyse();
  const host::PageSetup& page = wb.report().PageSetup();
  const double cm = 72 / 2.54;  // points
  EXPECT_EQ(page.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(page.LeftFooter(), "&\"宋体,倾斜\"&6Tallowin");
  EXPECT_EQ(page.RightFooter(), "&6页码: &P/&N ");
  for (double margin : {page.LeftMargin(), page.RightMargin(), page.TopMargin(), page.BottomMargin()})
    EXPECT_NEAR(margin, 1.5 * cm, 1e-9);
  EXPECT_NEAR(page.HeaderMargin(), 1.0 * cm, 1e-9);
  EXPECT_NEAR(page.FooterMargin(), 1.0 * cm, 1e-9);
  EXPECT_TRUE(page.CenterHorizontally());
  EXPECT_FALSE(page.CenterVertically());
  EXPECT_EQ(page.PaperSize(), host::xlPaperA4);
  EXPECT_EQ(page.Orientation(), host::xlPortrait);  // not set
  EXPECT_EQ(page.Zoom(), Variant(100.0));
}

TEST(ZXAnalyse, FitToOnePageAndPrint) {
  struct Case {
    const char* fit;
    const char* print;
    bool fitted;
    bool printed;
  };
  for (const Case& c : {Case{"no", "no", false, false}, Case{"yes", "no", true, false}, Case{"no", "yes", false, true},
                        Case{"yes", "yes", true, true}}) {
    AnalysisWorkbook wb(twoTests());
    wb.marks(wb.raw(), 1, {"80", "90", "70"});
    wb.marks(wb.raw(), 2, {"85", "80", "90"});
    answer(wb, {ScriptedAnswer::typing("1"), ScriptedAnswer::typing("1"), ScriptedAnswer::word(c.fit),
                ScriptedAnswer::word(c.print)});
    clsZXAnalyse().ZXAnalyse();
    const std::string what = std::string(c.fit) + "/" + c.print;
    const host::PageSetup& page = wb.report().PageSetup();
    EXPECT_EQ(page.Zoom(), c.fitted ? Variant(false) : Variant(100.0)) << what;
    if (c.fitted) {
      EXPECT_EQ(page.FitToPagesWide(), Variant(1.0)) << what;
      EXPECT_EQ(page.FitToPagesTall(), Variant(1.0)) << what;
    }
    ASSERT_EQ(wb.printer->jobs().size(), c.printed ? 1u : 0u) << what;
    if (!c.printed) continue;
    const host::PrintJob& job = wb.printer->jobs().front();
    EXPECT_EQ(job.sheetName, "报表") << what;
    EXPECT_EQ(host::titleOf(job), "跟踪对比分析") << what;  // the file is named after the comparison
    EXPECT_EQ(job.copies, 1) << what;
    EXPECT_TRUE(job.collate) << what;
    EXPECT_EQ(job.pageSetup, page.values()) << what;
    ASSERT_EQ(job.areas.size(), 1u) << what;  // the sheet's used range, the whole table in it
    EXPECT_TRUE(job.areas.front().contains(engine::Area{1, 1, 7, 8})) << what;
  }
}

}  // namespace
}  // namespace tallowin::analysis
