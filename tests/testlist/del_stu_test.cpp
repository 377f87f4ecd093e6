// Deleting a student by name from the four per-student sheets.
#include <gtest/gtest.h>

#include "testlist/clsDelStu.h"
#include "testlist/test_list_workbook.h"

namespace tallowin::testlist {
namespace {

using namespace fixture;
using host::ScriptedAnswer;
using host::Variant;

constexpr const char* kWhichStudent = "请输入要删除的学生姓名：";
constexpr const char* kWhichStudentTitle = "指定要删除的学生";
constexpr const char* kNotFound = "没有找到您所指定的学生。请注意，学生姓名不能输入有误。";

std::string deleted(const std::string& name) {
  return "成功删除您所指定的学生【" + name + "】。如果这个学生属于您的误删，请立即关闭Excel程序，且不要保存。";
}

// Rows 3 to 10: 赵一 钱二 孙三 李四 周五 吴六 孙三 Tom.
ClassOptions smallClass() { return {.students = {"赵一", "钱二", "孙三", "李四", "周五", "吴六", "孙三", "Tom"}}; }

void answer(TestListWorkbook& wb, ScriptedAnswer typed, bool thenOK) {
  wb.prompts->add(std::move(typed));
  if (thenOK) wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
  clsDelStu().DelStu();
}

std::vector<host::Worksheet*> studentSheets(TestListWorkbook& wb) {
  return {&wb.raw(), &wb.converted(), &wb.standard(), &wb.ranks()};
}

void expectClassUntouched(TestListWorkbook& wb, const std::vector<std::string>& names) {
  for (host::Worksheet* sheet : studentSheets(wb))
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(sheet->Cells(static_cast<int>(i) + 3, 2).Value(), Variant(names[i]))
          << sheet->Name() << " row " << i + 3;
  EXPECT_EQ(wb.settings().Range("B2").Value(), Variant(static_cast<double>(names.size())));
}

TEST(DelStu, DeletingRow5KeepsTheRowsAlignedOnTheFourSheets) {
  TestListWorkbook wb(smallClass());
  answer(wb, ScriptedAnswer::typing("孙三"), true);

  EXPECT_EQ(wb.prompts->transcript(), (std::vector{inputBox(kWhichStudent, kWhichStudentTitle, "孙三"),
                                                   messageBox(deleted("孙三"), 0, "删除成功", "ok")}));
  for (host::Worksheet* sheet : studentSheets(wb)) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(sheet->Range("B4").Value(), Variant("钱二"));
    EXPECT_EQ(sheet->Range("B5").Value(), Variant("李四"));  // the former row 6
    EXPECT_EQ(sheet->Range("A5").Value(), Variant(4.0));     // its number moved with it
    EXPECT_EQ(sheet->Range("B9").Value(), Variant("Tom"));
    EXPECT_TRUE(sheet->Range("B10").Value().isEmpty());
  }
  EXPECT_EQ(wb.raw().Range("C5").Value(), Variant(rawMark(1, 6)));
  EXPECT_EQ(wb.converted().Range("D5").Value(), Variant(convertedMark(2, 6)));
  EXPECT_EQ(wb.standard().Range("E5").Value(), Variant(standardMark(3, 6)));
  EXPECT_EQ(wb.ranks().Range("G5").Value(), Variant(rankMark(3, 6)));
  EXPECT_EQ(wb.ranks().Range("H5").Value(), Variant(4.0));
  // The workbook's count follows the names; the statistics wait for their next run.
  EXPECT_EQ(wb.settings().Range("B2").Value(), Variant(7.0));
  EXPECT_EQ(wb.stats().Range("C5").Value(), Variant(statistic(1, 5)));
  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.raw());
}

TEST(DelStu, OfTwoStudentsWithTheSameNameOnlyTheFirstGoes) {
  TestListWorkbook wb(smallClass());
  answer(wb, ScriptedAnswer::typing("孙三"), true);
  EXPECT_EQ(wb.raw().Range("B8").Value(), Variant("孙三"));  // the former row 9
  EXPECT_EQ(wb.raw().Range("A8").Value(), Variant(7.0));

  answer(wb, ScriptedAnswer::typing("孙三"), true);
  expectClassUntouched(wb, {"赵一", "钱二", "李四", "周五", "吴六", "Tom"});
}

TEST(DelStu, ANameNotInTheClassIsNotFound) {
  struct Case {
    const char* why;
    std::string typed;
  };
  const std::vector<Case> cases{
      {"trailing space", "孙三 "}, {"leading space", " 孙三"}, {"other case", "tom"},
      {"a part of a name", "孙"},  {"nobody", "王五"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TestListWorkbook wb(smallClass());
    wb.raw().Range("B13").Value("陈七");  // a student below an empty row, a name none of the answers is
    answer(wb, ScriptedAnswer::typing(c.typed), true);
    EXPECT_EQ(wb.prompts->transcript(), (std::vector{inputBox(kWhichStudent, kWhichStudentTitle, c.typed),
                                                     messageBox(kNotFound, 0, "Tallowin", "ok")}));
    EXPECT_EQ(wb.raw().Range("B13").Value(), Variant("陈七"));
    expectClassUntouched(wb, {"赵一", "钱二", "孙三", "李四", "周五", "吴六", "孙三", "Tom", ""});
  }
}

// A student typed in two rows below the class: B2 counts 9 names, so B2 + 2
// ends at row 11, yet the student in row 13 belongs to the class.
TEST(DelStu, AStudentBelowAnEmptyRowIsFound) {
  TestListWorkbook wb(smallClass());
  for (host::Worksheet* sheet : studentSheets(wb)) sheet->Range("B13").Value("陈七");
  wb.converted().Range("C13").Value(88);
  answer(wb, ScriptedAnswer::typing("陈七"), true);
  EXPECT_EQ(wb.prompts->transcript().back().prompt, deleted("陈七"));
  for (host::Worksheet* sheet : studentSheets(wb)) EXPECT_TRUE(sheet->Range("B13").Value().isEmpty()) << sheet->Name();
  EXPECT_TRUE(wb.converted().Range("C13").Value().isEmpty());
  expectClassUntouched(wb, {"赵一", "钱二", "孙三", "李四", "周五", "吴六", "孙三", "Tom"});
}

TEST(DelStu, TheLastStudentOfTheCountIsFound) {
  TestListWorkbook wb(smallClass());
  answer(wb, ScriptedAnswer::typing("Tom"), true);
  EXPECT_EQ(wb.prompts->transcript().back().prompt, deleted("Tom"));
  expectClassUntouched(wb, {"赵一", "钱二", "孙三", "李四", "周五", "吴六", "孙三"});
}

TEST(DelStu, AnEmptyAnswerEndsSilently) {
  struct Case {
    const char* why;
    ScriptedAnswer answer;
    std::string returned;
  };
  const std::vector<Case> cases{
      {"empty", ScriptedAnswer::typing(""), ""},
      {"spaces only", ScriptedAnswer::typing("   "), "   "},
      {"cancel", ScriptedAnswer::pressing(host::vbCancel), ""},
      {"close", ScriptedAnswer::closing(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TestListWorkbook wb(smallClass());
    answer(wb, c.answer, false);
    EXPECT_EQ(wb.prompts->transcript(), std::vector{inputBox(kWhichStudent, kWhichStudentTitle, c.returned)});
    expectClassUntouched(wb, {"赵一", "钱二", "孙三", "李四", "周五", "吴六", "孙三", "Tom"});
  }
}

}  // namespace
}  // namespace tallowin::testlist
