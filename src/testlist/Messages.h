#pragma once

#include <string>
#include <string_view>

// The texts the test-list and student commands show, as the teacher reads
// them: prompts, titles and the templates they fill in.
namespace tallowin::testlist::text {

// ---- adding and confirming a test ----
inline constexpr const char* kStillPending = "对不起，您刚才增加的考试还没有确定。";
inline constexpr const char* kEmptyOrZero = "“考试名称”、“分制”和“折算分制”不能为空值或0值。";
inline constexpr const char* kNotNumeric = "“分制”或“折算分”不是数值型的，请修改。";
inline constexpr const char* kWarningTitle = "警告";

// ---- deleting a test ----
inline constexpr const char* kLastTestLeft = "只剩一次了，不能再删除了。";
inline constexpr const char* kWhichTest = "要删除哪次考试：";
inline constexpr const char* kWhichTestTitle = "输入考试次数";
inline constexpr const char* kBadTestNumber = "你输入的考试次数无效！";
inline constexpr const char* kBadTestNumberTitle = "出错啦";
inline std::string confirmTestDeletion(std::string_view testName) {
  return "你确实要删除【" + std::string(testName) + "】考试吗？";
}
inline constexpr const char* kTestDeleted = "删除成功。如果是您的误删，请立即关闭Excel程序，且不要保存。";
inline constexpr const char* kDeletedTitle = "删除成功";

// ---- deleting a student ----
inline constexpr const char* kWhichStudent = "请输入要删除的学生姓名：";
inline constexpr const char* kWhichStudentTitle = "指定要删除的学生";
inline std::string studentDeleted(std::string_view name) {
  return "成功删除您所指定的学生【" + std::string(name) +
         "】。如果这个学生属于您的误删，请立即关闭Excel程序，且不要保存。";
}
inline constexpr const char* kStudentNotFound = "没有找到您所指定的学生。请注意，学生姓名不能输入有误。";

}  // namespace tallowin::testlist::text
