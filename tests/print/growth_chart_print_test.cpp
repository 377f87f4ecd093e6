// The growth chart report as it prints into a PDF, read back with
// pdftotext: each page names its student (the list box over the chart with
// the student chosen), the pages of one run share the chart's scale, and
// pages waiting for that scale keep their order and what they showed.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/clsChartK.h"
#include "frame/Layout.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "pdf_tools.h"
#include "print/PdfPrinter.h"
#include "reports/clsPrintReport.h"
#include "support/class_workbook.h"

namespace tallowin::print {
namespace {

using testing::freshFolder;
using testing::pageCount;
using testing::pageText;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Made before the workbook's host, which prints into it.
struct PdfFolder {
  std::filesystem::path folder = freshFolder();
  std::shared_ptr<PdfPrinter> printer = std::make_shared<PdfPrinter>(folder);
};

// The class workbook with one mark a student in each of two tests, its
// growth chart brought up to date as "学生成长图" does, printing into a PDF
// file.
struct ClassCharts : PdfFolder, tallowin::testing::ClassWorkbook {
  // `marks[i]`: the two marks of the student at position i + 1.
  ClassCharts(const std::vector<std::string>& names, const std::vector<std::vector<double>>& marks)
      : tallowin::testing::ClassWorkbook(host::Settings(), host::Services{.printer = printer}) {
    for (int k = 1; k <= 2; ++k) {
      writeTestRow(k, {.name = fmt::format("第{}次月考", k)});
      nameTestColumns(k, fmt::format("第{}次月考", k));
    }
    writeClassList(names, {layout::kRawScore});
    for (int k = 1; k <= 2; ++k) {
      std::vector<tallowin::testing::Mark> test;
      for (const std::vector<double>& student : marks) test.emplace_back(student[static_cast<std::size_t>(k - 1)]);
      setMarks(k, test);
    }
    analysis::clsChartK().ChartK();
  }

  host::Worksheet& chart() { return growth(); }

  // The report for the whole class (Yes) or for one student by name (No).
  std::filesystem::path printReport(const std::string& oneStudent = {}) {
    prompts->add(host::ScriptedAnswer::pressing(oneStudent.empty() ? host::vbYes : host::vbNo));
    if (!oneStudent.empty()) prompts->add(host::ScriptedAnswer::typing(oneStudent));
    reports::clsPrintReport().PrintChart();
    return finish();
  }
  std::filesystem::path finish() {
    const std::vector<PrintedOutput> written = printer->finish();
    EXPECT_EQ(written.size(), 1u);
    return written.empty() ? std::filesystem::path() : written.front().file;
  }
};

std::string studentName(int position) { return fmt::format("学生{:02}", position); }

// 40 students: more than the list box shows at once, so the chosen one is
// scrolled into view. Every page shows its own student's name (as written:
// 欧阳文静 is the last one), the first page not the last student, the last
// page not the first.
TEST(GrowthChartPrint, EachPageNamesItsStudent) {
  std::vector<std::string> names;
  std::vector<std::vector<double>> marks;
  for (int i = 1; i <= 40; ++i) {
    names.push_back(i == 40 ? "欧阳文静" : studentName(i));
    marks.push_back({60.0 + i, 70.0});
  }
  ClassCharts c(names, marks);
  const std::filesystem::path pdf = c.printReport();
  ASSERT_EQ(pageCount(pdf), 40);
  for (int page = 1; page <= 40; ++page)
    EXPECT_TRUE(has(pageText(pdf, page), names[static_cast<std::size_t>(page - 1)])) << "page " << page;
  EXPECT_FALSE(has(pageText(pdf, 1), "欧阳文静"));
  EXPECT_FALSE(has(pageText(pdf, 40), studentName(1)));
}

// The raw-score scale is 0 to 120 unless a mark would be hidden. Printing
// the class puts every page on the scale the highest mark of any student
// needs; printing one student keeps that student's own scale.
TEST(GrowthChartPrint, TheClassPrintsOnOneScaleAndOneStudentOnItsOwn) {
  const std::vector<std::string> names{"张三", "李四", "王五"};
  const std::vector<std::vector<double>> marks{{98, 88}, {135, 120}, {72, 64}};
  struct Case {
    const char* what;
    std::string oneStudent;              // empty: the whole class
    std::vector<const char*> topLabels;  // the value axis's highest label, page by page
  };
  const std::vector<Case> cases{
      {"the whole class", "", {"140", "140", "140"}},
      {"one student within the scale", "张三", {"120"}},
      {"one student above it", "李四", {"140"}},
  };
  for (const Case& k : cases) {
    ClassCharts c(names, marks);
    const std::filesystem::path pdf = c.printReport(k.oneStudent);
    ASSERT_EQ(pageCount(pdf), static_cast<int>(k.topLabels.size())) << k.what;
    for (std::size_t i = 0; i < k.topLabels.size(); ++i) {
      const std::string text = pageText(pdf, static_cast<int>(i) + 1);
      const std::string top = k.topLabels[i];
      EXPECT_TRUE(has(text, top)) << k.what << ", page " << i + 1 << "\n" << text;
      EXPECT_FALSE(has(text, std::to_string(std::stoi(top) + 10))) << k.what << ", page " << i + 1 << "\n" << text;
    }
  }
}

// A run that prints a table, two charts and the table again: the chart
// pages wait for the run's scale, yet the file keeps the order the pages
// were printed in, each as it was when printed (the table and the chart
// sheet's title changed between).
TEST(GrowthChartPrint, PagesWaitingForTheScaleKeepTheirOrderAndContent) {
  ClassCharts c({"张三", "李四"}, {{98, 88}, {135, 120}});
  host::Worksheet& report = c.book.Worksheets(layout::kReport);
  report.Range("A1").Value("第一份报表");
  report.Cells().PrintOut();
  for (int position = 1; position <= 2; ++position) {
    c.chart().Range(layout::kPickedStudent).Value(position);
    c.chart().Range(layout::kChartTitleCell).Value(fmt::format("第{}张成长图", position));
    c.chart().Cells().PrintOut();
  }
  report.Range("A1").Value("第二份报表");
  report.Cells().PrintOut();
  const std::filesystem::path pdf = c.finish();
  ASSERT_EQ(pageCount(pdf), 4);
  const std::vector<std::string> expected{"第一份报表", "第1张成长图", "第2张成长图", "第二份报表"};
  for (int page = 1; page <= 4; ++page) {
    const std::string text = pageText(pdf, page);
    for (int other = 1; other <= 4; ++other)
      EXPECT_EQ(has(text, expected[static_cast<std::size_t>(other - 1)]), other == page)
          << "page " << page << ", " << expected[static_cast<std::size_t>(other - 1)];
  }
  EXPECT_TRUE(has(pageText(pdf, 2), "140"));  // the second chart's scale on the first
}

}  // namespace
}  // namespace tallowin::print
