// The prepared class workbook, as a teacher has it after the first tests of
// a term, written as .xlsx and read back: the same model, the same bytes
// when written again, and a workbook the teacher goes on working in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/xlsx/Xlsx.h"
#include "support/class_workbook.h"
#include "support/host_errors.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using host::Variant;

class PreparedClassWorkbookFile : public ::testing::Test {
 protected:
  PreparedClassWorkbookFile() {
    w.header("初一(3)班", "数学", "第一学期", "2024学年");
    w.writeClassList({"张三", "李四", "王五", "赵六"});
    w.addTest({.name = "期中", .fullMark = 150, .convertedFull = 100, .ratio = 0.6667});
    w.addTest({.name = "期末"});
    w.setMarks(1, {tallowin::testing::mark(120), tallowin::testing::note("缺考"), tallowin::testing::mark(99.5)});
    w.setMarks(2, {tallowin::testing::mark(88), tallowin::testing::blank(), tallowin::testing::mark(61)});
  }

  // The file read into a new workbook of the same host.
  host::Workbook& reread(const std::string& bytes) {
    host::Workbook& copy = w.app.Workbooks().Add("副本.xlsx");
    const XlsxReport report = readXlsx(bytes, copy, "班级.xlsx");
    EXPECT_TRUE(report.unsupported.empty());
    EXPECT_TRUE(report.notes.empty()) << (report.notes.empty() ? "" : report.notes.front());
    return copy;
  }

  tallowin::testing::ClassWorkbook w;
};

TEST_F(PreparedClassWorkbookFile, ReadsBackTheSameModelAndWritesTheSameBytes) {
  const std::string first = writeXlsx(w.book);
  host::Workbook& copy = reread(first);
  testing::expectSameWorkbook(w.book, copy);
  const std::string second = writeXlsx(copy);
  const auto firstParts = testing::partsOf(first);
  const auto secondParts = testing::partsOf(second);
  ASSERT_EQ(firstParts.size(), secondParts.size());
  for (std::size_t i = 0; i < firstParts.size(); ++i) {
    EXPECT_EQ(firstParts[i].first, secondParts[i].first);
    EXPECT_EQ(firstParts[i].second, secondParts[i].second) << firstParts[i].first;
  }
}

TEST_F(PreparedClassWorkbookFile, KeepsWhatTheTeacherWorksWithAfterReading) {
  host::Workbook& copy = reread(writeXlsx(w.book));
  host::Worksheet& settings = copy.Worksheets(layout::kSettings);
  host::Worksheet& raw = copy.Worksheets(layout::kRawScore);

  // The count follows the names, and the marks and absence note are as typed.
  EXPECT_EQ(settings.Range(layout::kStudentCount).Value(), Variant(4.0));
  raw.Range("B7").Value("孙七");
  EXPECT_EQ(settings.Range(layout::kStudentCount).Value(), Variant(5.0));
  EXPECT_EQ(raw.Range("C4").Value(), Variant("缺考"));
  EXPECT_EQ(raw.Range("C5").Value(), Variant(99.5));
  EXPECT_TRUE(raw.Range("D4").Value().isEmpty());

  // The protected Settings sheet takes the teacher's typing in its input
  // cells only, and its password still opens it.
  EXPECT_TRUE(settings.ProtectContents());
  EXPECT_EQ(host::errorNumber([&] { settings.Range(layout::kClass).Value("初一(4)班"); }), 0);
  EXPECT_EQ(host::errorNumber([&] { settings.Range("A11").Value(9); }), host::kRefused);
  EXPECT_EQ(host::errorNumber([&] { settings.Unprotect("wrong"); }), host::kRefused);
  EXPECT_EQ(host::errorNumber([&] { settings.Unprotect(w.sheetPassword()); }), 0);

  // The test drop-down lists both tests; the growth chart draws the first
  // student's marks through the workbook's two names.
  EXPECT_EQ(settings.Shapes()(layout::kTestDropDown).List(), (std::vector<std::string>{"期中", "期末"}));
  EXPECT_EQ(copy.Names().RefersToR1C1(std::string(layout::kStudentName)),
            w.book.Names().RefersToR1C1(std::string(layout::kStudentName)));
  EXPECT_TRUE(copy.Worksheets(layout::kGrowthChart).ProtectDrawingObjects());
}

}  // namespace
}  // namespace tallowin::files
