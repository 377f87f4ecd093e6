// A class workbook another program saved again, without the form controls
// and the chart it keeps no record of (tests/fixtures/xlsx/
// make_resaved_class.sh), used for a term's work from the command line: its
// first opening puts them back and says so once; then a test is added and
// confirmed, the one-key analysis runs, and the growth chart report prints
// each student's chart over both tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::ProcessResult;
using tallowin::clitest::slurp;

constexpr const char* kRestored = "已按原样重新放好";

class ResavedWorkbook : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = tallowin::clitest::freshTestFolder("resaved");
    fs::copy_file(tallowin::testing::fixturePath("xlsx", "class_resaved_by_libreoffice.xlsx"), dir / "班级.xlsx");
  }
  void TearDown() override { fs::remove_all(dir); }

  ProcessResult run(const std::vector<std::string>& args) {
    ProcessResult result = tallowin::clitest::runTallowin(dir, args);
    EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
    return result;
  }
  // The text of the printed PDF's first page, through poppler's pdftotext.
  std::string firstPageOf(const fs::path& pdf) {
    return tallowin::clitest::runProgram("/usr/bin/pdftotext", dir, {"-f", "1", "-l", "1", pdf.string(), "-"}).out;
  }
};

TEST_F(ResavedWorkbook, GetsItsObjectsBackAndServesATerm) {
  run({"run", "班级.xlsx", "增加考试", "--transcript", "增加.jsonl"});
  EXPECT_NE(slurp(dir / "增加.jsonl").find(kRestored), std::string::npos);

  run({"set", "班级.xlsx", "设置!B12=期末", "设置!C12=150", "设置!D12=100"});
  EXPECT_EQ(run({"control", "班级.xlsx", "btnAddTestOK", "--click", "--transcript", "确定.jsonl"}).status, 0);
  EXPECT_EQ(slurp(dir / "确定.jsonl").find(kRestored), std::string::npos);  // told once
  run({"set", "班级.xlsx", "试卷分!D3=130", "试卷分!D4=90"});
  run({"control", "班级.xlsx", "btnOneKey", "--click", "--answer", "yes"});
  EXPECT_EQ(run({"get", "班级.xlsx", "折算分!D3:D4"}).out, "86.7\n60\n");

  const std::string printed = run({"run", "班级.xlsx", "clsPrintReport.PrintChart", "--answer", "yes"}).out;
  EXPECT_NE(printed.find("（2 页）"), std::string::npos) << printed;
  std::vector<fs::path> pdfs;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir / "打印")) pdfs.push_back(entry.path());
  ASSERT_EQ(pdfs.size(), 1U);
  const std::string page = firstPageOf(pdfs.front());
  for (const char* shown : {"张三", "期中", "期末", "130"}) EXPECT_NE(page.find(shown), std::string::npos) << shown;
}

}  // namespace
