// The tallowin command's printing: `print` writes one sheet with its page
// set-up, `run` writes what the macros printed into the print target, and
// tells the teacher where it went.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/Cli.h"
#include "cli/tallowin_process.h"
#include "pdf_tools.h"

namespace tallowin::print {
namespace {

using testing::filesIn;
using testing::freshFolder;
using testing::pageCount;
using testing::pageSize;
using testing::pageText;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome tallowin(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  std::istringstream in;
  const int status = cli::run(args, out, err, in, false);
  return {status, out.str(), err.str()};
}

// A class workbook of three students and one test, set up by the teacher.
std::filesystem::path classBook(const std::filesystem::path& folder) {
  const std::string book = (folder / "班级.xlsx").string();
  EXPECT_EQ(tallowin({"new", book}).status, 0);
  EXPECT_EQ(tallowin({"set", book, "设置!D5=初一（3）班", "设置!F5=语文", "设置!B11=第一次月考", "设置!C11=150",
                      "设置!D11=100", "设置!F11=135", "设置!G11=120", "设置!H11=105", "设置!I11=90", "设置!J11=60",
                      "设置!K11=45", "试卷分!A3=1", "试卷分!B3=张三", "试卷分!A4=2", "试卷分!B4=李四", "试卷分!A5=3",
                      "试卷分!B5=王五"})
                .status,
            0);
  EXPECT_EQ(tallowin({"run", book, "btnInitialize_Click", "--answer", "no"}).status, 0);
  EXPECT_EQ(tallowin({"set", book, "试卷分!C3=120", "试卷分!C4=98", "试卷分!C5=135"}).status, 0);
  return book;
}

TEST(PrintCommand, PrintsOneSheetWithItsPageSetUpToTheFileGiven) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const std::filesystem::path pdf = folder / "成长图.pdf";
  const Outcome printed = tallowin({"print", book.string(), "成长图", "--out", pdf.string()});
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, "已打印：" + pdf.string() + "（1 页）\n");
  ASSERT_EQ(pageCount(pdf), 1);
  EXPECT_EQ(pageSize(pdf, 1), "841.89 x 595.276");  // the growth chart prints landscape
  EXPECT_NE(pageText(pdf, 1).find("第一次月考"), std::string::npos) << pageText(pdf, 1);
}

// `print` names its file after the sheet it prints, whichever report was
// laid out on it last.
TEST(PrintCommand, NamesTheFileAfterTheSheet) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  ASSERT_EQ(tallowin({"run", book.string(), "clsPrintReport.PrintXkmc", "--answer", "no", "--answer", "no"}).status, 0);
  std::filesystem::create_directory(folder / "输出");  // a folder named for printing must be there
  const Outcome printed = tallowin({"print", book.string(), "报表", "--print-to", (folder / "输出").string()});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const std::vector<std::string> files = filesIn(folder / "输出");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(报表_\d{8}-\d{6}\.pdf)"))) << files[0];
}

TEST(PrintCommand, ASheetThatIsNotThereIsAUsageError) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const Outcome printed = tallowin({"print", book.string(), "没有这张表"});
  EXPECT_EQ(printed.status, cli::kUsageError);
  EXPECT_NE(printed.err.find("没有工作表“没有这张表”"), std::string::npos) << printed.err;
}

TEST(PrintCommand, AnEmptySheetPrintsNothingAndSaysSo) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const Outcome printed = tallowin({"print", book.string(), "报表"});
  EXPECT_EQ(printed.status, cli::kHostError);
  EXPECT_NE(printed.err.find("未发现打印内容"), std::string::npos) << printed.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "打印"));
}

// The raw-score report answered No (not fitted) and Yes (print now): one
// PDF in the folder beside the workbook, named after the report it holds,
// not after the Report sheet it is laid out on.
TEST(RunCommand, WritesWhatTheMacrosPrintedIntoTheFolderBesideTheWorkbook) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const Outcome ran = tallowin({"run", book.string(), "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "yes"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> files = filesIn(folder / "打印");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(试卷分_\d{8}-\d{6}\.pdf)"))) << files[0];
  const std::filesystem::path pdf = folder / "打印" / files[0];
  EXPECT_NE(ran.out.find("已打印：" + pdf.string() + "（1 页）\n"), std::string::npos) << ran.out;
  const std::string text = pageText(pdf, 1);
  for (const char* expected : {"语文", "张三", "135", "Tallowin", "页码: 1/1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(RunCommand, PrintToNamesAnotherFolder) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const std::filesystem::path target = folder / "期末打印";
  std::filesystem::create_directory(target);  // a folder named on the command line must be there
  const Outcome ran = tallowin({"run", book.string(), "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "yes",
                                "--print-to", target.string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(filesIn(target).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder / "打印"));
}

// The whole class's growth charts: one file, a landscape page per student.
TEST(RunCommand, TheWholeClassGrowthChartsMakeOneFileWithAPagePerStudent) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const Outcome ran = tallowin({"run", book.string(), "clsPrintReport.PrintChart", "--answer", "yes"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> files = filesIn(folder / "打印");
  ASSERT_EQ(files.size(), 1u);
  const std::filesystem::path pdf = folder / "打印" / files[0];
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(成长图_\d{8}-\d{6}\.pdf)"))) << files[0];
  ASSERT_EQ(pageCount(pdf), 3);
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(pageSize(pdf, page), "841.89 x 595.276");
  EXPECT_NE(ran.out.find("（3 页）"), std::string::npos) << ran.out;
}

TEST(RunCommand, ARunThatPrintsNothingSaysNothingOfPrinting) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path book = classBook(folder);
  const Outcome ran = tallowin({"run", book.string(), "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "no"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out.find("已打印"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "打印"));
}

// The built command prints through its print module, loaded at the first
// job: a macro's report into the folder beside the workbook, and one sheet
// into the file given.
TEST(PrintModule, TheBuiltCommandPrintsThroughItsModule) {
  const std::filesystem::path folder = freshFolder();
  classBook(folder);
  const clitest::ProcessResult ran =
      clitest::runTallowin(folder, {"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "yes"},
                           {"TALLOWIN_SOUND=off"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> files = filesIn(folder / "打印");
  ASSERT_EQ(files.size(), 1u);
  const std::string text = pageText(folder / "打印" / files[0], 1);
  for (const char* expected : {"语文", "张三", "135", "页码: 1/1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  const clitest::ProcessResult printed =
      clitest::runTallowin(folder, {"print", "班级.xlsx", "成长图", "--out", "成长图.pdf"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, "已打印：" + (folder / "成长图.pdf").string() + "（1 页）\n");
  ASSERT_EQ(pageCount(folder / "成长图.pdf"), 1);
  EXPECT_EQ(pageSize(folder / "成长图.pdf", 1), "841.89 x 595.276");
}

// Without its print module the command still does everything but print;
// printing fails with a host error that says what is missing, and writes
// nothing.
TEST(PrintModule, WithoutTheModulePrintingIsAHostErrorAndTheRestWorks) {
  const std::filesystem::path folder = freshFolder();
  classBook(folder);
  const std::filesystem::path lonely = clitest::lonelyCopyOfTallowin(folder);
  const clitest::ProcessResult got = clitest::runProgram(lonely, folder, {"get", "班级.xlsx", "试卷分!B3"});
  ASSERT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.out, "张三\n");

  const clitest::ProcessResult printed =
      clitest::runProgram(lonely, folder, {"print", "班级.xlsx", "成长图", "--out", "成长图.pdf"});
  EXPECT_EQ(printed.status, cli::kHostError);
  EXPECT_NE(printed.err.find("tallowin print：错误 1004：无法载入打印组件：找不到 tallowin-print.so（查找了 " +
                             folder.string()),
            std::string::npos)
      << printed.err;
  EXPECT_EQ(printed.out, "");
  EXPECT_FALSE(std::filesystem::exists(folder / "成长图.pdf"));
}

}  // namespace
}  // namespace tallowin::print
