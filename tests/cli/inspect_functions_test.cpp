// `inspect` tells which functions a workbook's formulas use that Tallowin
// cannot compute, so a teacher knows before relying on its results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/tallowin_process.h"
#include "files/xlsx/Xlsx.h"
#include "host/Host.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::cli {
namespace {

namespace fs = std::filesystem;

// A class workbook one of whose sheets another program gave formulas the
// engine lacks, and a name with one.
std::string classWorkbookWithNewerFunctions() {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  workbook::buildClassWorkbook(book);
  engine::Sheet& sheet = book.engine().sheet(0);
  sheet.setFormula({200, 30}, "=_xlfn.TEXTBEFORE(\"初一-3\",\"-\")&NOSUCH(1)", engine::Notation::A1);
  book.engine().defineName("备用", "=_xlfn.LET(x,1,x)", engine::Notation::A1);
  return files::writeXlsx(book);
}

class InspectFunctions : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override { dir = tallowin::clitest::freshTestFolder("inspect"); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(InspectFunctions, ListsTheFunctionsTheEngineLacks) {
  std::ofstream(dir / "班级.xlsx", std::ios::binary) << classWorkbookWithNewerFunctions();
  const auto json = tallowin::clitest::runTallowin(dir, {"inspect", "班级.xlsx", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find(R"("本程序不支持的函数":["LET","NOSUCH","TEXTBEFORE"])"), std::string::npos) << json.out;
  const auto text = tallowin::clitest::runTallowin(dir, {"inspect", "班级.xlsx"});
  EXPECT_NE(text.out.find("本程序不支持的函数"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("TEXTBEFORE"), std::string::npos) << text.out;
}

TEST_F(InspectFunctions, ListsNoneForOurOwnWorkbook) {
  ASSERT_EQ(tallowin::clitest::runTallowin(dir, {"new", "班级.xlsx"}).status, 0);
  const auto json = tallowin::clitest::runTallowin(dir, {"inspect", "班级.xlsx", "--json"});
  EXPECT_NE(json.out.find(R"("本程序不支持的函数":[])"), std::string::npos) << json.out;
}

}  // namespace
}  // namespace tallowin::cli
