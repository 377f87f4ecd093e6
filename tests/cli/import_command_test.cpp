// tallowin import: the dialog driven from the command line, its preview
// and its exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/tallowin_process.h"
#include "support/fixtures.h"

namespace tallowin::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class ImportCommand : public ::testing::Test {
 protected:
  fs::path dir;
  std::string classFile;

  void SetUp() override {
    setenv("TALLOWIN_SOUND", "off", 1);  // an import plays nothing; no sound server needed
    dir = tallowin::clitest::freshTestFolder("import-cli");
    classFile = (dir / "班级.xlsx").string();
    ASSERT_EQ(run({"new", classFile}).status, 0);
    ASSERT_EQ(run({"set", classFile, "设置!B11=期中", "试卷分!A3=1", "试卷分!B3=张三", "试卷分!C3=50", "试卷分!A4=2",
                   "试卷分!B4=李四", "试卷分!C4=51", "试卷分!A5=3", "试卷分!B5=王五", "试卷分!C5=52"})
                  .status,
              0);
    // 姓名,语文 with 李四 written with a full-width blank and 王五 twice.
    source("成绩.csv", "姓名,语文,备注\n张三,95,\n李\xE3\x80\x80四,88,\n王五,70,\n王五,71,\n");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string source(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    std::istringstream in;
    Outcome outcome;
    outcome.status = cli::run(args, out, err, in, false);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
  }
  Outcome import(std::vector<std::string> more) {
    std::vector<std::string> args{"import", classFile, "--from", (dir / "成绩.csv").string()};
    args.insert(args.end(), more.begin(), more.end());
    return run(args);
  }
  std::string marks() { return run({"get", classFile, "试卷分!C3:C5"}).out; }

  // The built command as a script runs it, nobody at the terminal.
  Outcome spawn(const std::vector<std::string>& args) {
    const clitest::ProcessResult result = clitest::runTallowin(dir, args);
    return {result.status, result.out, result.err};
  }
};

TEST_F(ImportCommand, TheBuiltCommandImportsAndSaves) {
  const std::string from = (dir / "成绩.csv").string();
  const Outcome wrong = spawn({"import", classFile, "--from", from, "--name-col", "列A", "--mark-col", "列B"});
  EXPECT_EQ(wrong.status, 2) << wrong.err;  // title row 2 by default: the lists hold 张三, 95, …
  EXPECT_NE(wrong.err.find("可选的有：“张三”、“95”、“”"), std::string::npos) << wrong.err;
  const Outcome done = spawn({"import", classFile, "--from", from, "--title-row", "1", "--name-col", "姓名",
                              "--mark-col", "语文", "--answer", "yes"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(marks(), "95\n51\n52\n");
}

// Hide-as-you-enter, switched on from the menu: the saved workbook has the
// row of each imported mark hidden, and only those.
TEST_F(ImportCommand, TheBuiltCommandInHideModeHidesTheRowsOfTheImportedMarks) {
  ASSERT_EQ(spawn({"run", classFile, "HideStu_Click"}).status, 0);
  const Outcome done = spawn({"import", classFile, "--from", (dir / "成绩.csv").string(), "--title-row", "1",
                              "--name-col", "姓名", "--mark-col", "语文", "--answer", "yes"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(marks(), "95\n51\n52\n");
  const Outcome shown = spawn({"inspect", classFile, "试卷分", "--json"});
  EXPECT_NE(shown.out.find("\"隐藏的行\":[\"3\"]"), std::string::npos) << shown.out;
}

// A school office's list saved by LibreOffice: its marks are formulas with
// VALUE, which the engine lacks, and NA, so the marks are the results the
// file stored; a stored #N/A is imported as it is and its student named.
TEST_F(ImportCommand, FormulasTheEngineLacksImportAsTheValuesTheFileStored) {
  const fs::path fixture = tallowin::testing::fixturePath("sources", "office_marks.xlsx");
  const std::string from = (dir / "办公室.xlsx").string();
  fs::copy_file(fixture, from);
  struct Case {
    const char* column;
    const char* marks;
    bool errorNamed;
  };
  for (const Case& c : {Case{"语文", "95\n89\n71\n", false}, Case{"数学", "88\n#N/A\n91\n", true}}) {
    SCOPED_TRACE(c.column);
    const Outcome done = spawn({"import", classFile, "--from", from, "--title-row", "1", "--name-col", "姓名",
                                "--mark-col", c.column, "--answer", "yes"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.out.find("成绩导入完成。"), std::string::npos) << done.out;
    EXPECT_EQ(
        done.out.find("下列学生的成绩是错误值，导入的是错误值而不是成绩，请核对后手工输入：李四") != std::string::npos,
        c.errorNamed)
        << done.out;
    EXPECT_EQ(marks(), c.marks);
  }
}

// An .xls in the 1904 date system comes with a note on its dates, shown to
// the teacher; it says nothing about its blank cells, so 李四's blank mark
// empties his.
TEST_F(ImportCommand, AnXlsWithNotesImportsItsBlankMarks) {
  const std::string from = (dir / "成绩1904.xls").string();
  fs::copy_file(tallowin::testing::fixturePath("sources", "marks1904.xls"), from);
  const Outcome done = spawn({"import", classFile, "--from", from, "--title-row", "1", "--name-col", "姓名",
                              "--mark-col", "语文", "--answer", "yes"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_NE(done.out.find("成绩导入完成。"), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("源文件：这个工作簿使用 1904 日期系统"), std::string::npos) << done.out;  // told
  EXPECT_EQ(marks(), "95\n\n70\n");
}

TEST_F(ImportCommand, ImportsAsTheDialogDoesAndSaves) {
  const Outcome done = import({"--title-row", "1", "--name-col", "姓名", "--mark-col", "语文", "--answer", "yes"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_NE(done.out.find("你确实要将成绩导入到“期中”考试之中吗？"), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("成绩导入完成。"), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("王五"), std::string::npos) << done.out;  // named as left out
  EXPECT_EQ(marks(), "95\n51\n52\n");
}

TEST_F(ImportCommand, ColumnLettersPickColumnsWithoutATitleRow) {
  const Outcome done = import({"--title-row", "0", "--name-col", "列A", "--mark-col", "列B", "--answer", "yes"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(marks(), "95\n51\n52\n");
}

TEST_F(ImportCommand, NoToTheQuestionLeavesTheWorkbook) {
  const Outcome no = import({"--title-row", "1", "--name-col", "姓名", "--mark-col", "语文", "--answer", "no"});
  EXPECT_EQ(no.status, 0) << no.err;
  EXPECT_NE(no.out.find("没有导入"), std::string::npos) << no.out;
  EXPECT_EQ(marks(), "50\n51\n52\n");
}

// The workbook is saved only when marks were written: neither a No nor an
// import that found nobody (names looked up in the mark column) touches it.
TEST_F(ImportCommand, WithoutAMarkWrittenTheWorkbookIsNotSaved) {
  struct Case {
    const char* answer;
    const char* nameCol;
    const char* said;
  };
  for (const Case& c :
       {Case{"no", "姓名", "没有导入，工作簿未改动。"}, Case{"yes", "语文", "没有写入任何成绩，工作簿未改动。"}}) {
    SCOPED_TRACE(c.said);
    const auto before = fs::last_write_time(classFile);
    const Outcome outcome =
        import({"--title-row", "1", "--name-col", c.nameCol, "--mark-col", "语文", "--answer", c.answer});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(c.said), std::string::npos) << outcome.out;
    EXPECT_EQ(fs::last_write_time(classFile), before);
    EXPECT_EQ(marks(), "50\n51\n52\n");
  }
}

TEST_F(ImportCommand, PreviewsStudentByStudentAndWritesNothing) {
  const auto before = fs::last_write_time(classFile);
  const Outcome preview = import({"--title-row", "1", "--name-col", "姓名", "--mark-col", "语文", "--preview"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  std::istringstream lines(preview.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);)
    if (!rows.empty() || line.find("导入预览") != std::string::npos) rows.push_back(line);
  ASSERT_EQ(rows.size(), 6u) << preview.out;
  EXPECT_NE(rows[0].find("导入预览"), std::string::npos);
  EXPECT_EQ(rows[1], "行  姓名  当前成绩  导入成绩  标记");
  EXPECT_EQ(rows[2], "3   张三  50        95");
  EXPECT_EQ(rows[3], "4   李四  51                  仅在去掉空格或全角字符后相同");
  EXPECT_EQ(rows[4], "5   王五  52                  源中重名（成绩不同，不导入）");
  EXPECT_NE(rows[5].find("将导入 1 名"), std::string::npos) << rows[5];
  EXPECT_EQ(marks(), "50\n51\n52\n");
  EXPECT_EQ(fs::last_write_time(classFile), before);
}

// 0 done, 1 the import failed, 2 a bad command line or file, 3 the
// question left without an answer; nothing is saved unless it is done.
TEST_F(ImportCommand, ExitStatusesTellWhatHappened) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;  // in the error output
  };
  const std::vector<Case> cases = {
      {{"--title-row", "第一行", "--name-col", "列A", "--mark-col", "列B", "--answer", "yes"},
       1,
       "操作有误！类型不匹配：“第一行”不是数字"},
      {{"--title-row", "1", "--name-col", "姓名", "--mark-col", "数学"}, 2, "可选的有：“姓名”、“语文”、“备注”"},
      {{"--title-row", "1", "--name-col", "姓名"}, 2, "--mark-col"},
      {{"--sheet", "Sheet9", "--name-col", "姓名", "--mark-col", "语文"}, 2, "源文件的工作表里没有“Sheet9”"},
      {{"--title-row", "1", "--name-col", "姓名", "--mark-col", "语文"}, 3, "未保存"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const Outcome outcome = import(c.args);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
    EXPECT_EQ(marks(), "50\n51\n52\n");
  }
  const Outcome missing =
      run({"import", classFile, "--from", (dir / "没有.csv").string(), "--name-col", "列A", "--mark-col", "列B"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("找不到这个文件"), std::string::npos) << missing.out;
  const Outcome help = run({"import", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--preview"), std::string::npos);
}

}  // namespace
}  // namespace tallowin::cli
