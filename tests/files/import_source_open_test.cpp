// Workbooks.Open with ReadOnly, as the score import opens the file the
// teacher chose: every source format opens, read only, with what the read
// could not keep; without ReadOnly only a class workbook opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/WorkbookFileService.h"
#include "host/Application.h"
#include "host/Error.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using engine::Value;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

TEST(ImportSourceOpen, OpensEverySourceFormatReadOnlyThroughTheHost) {
  TempFolder folder;
  struct Case {
    const char* fileName;
    std::string bytes;
    bool notes;  // dates1904.xls counts its dates from 1904
  };
  const std::vector<Case> cases = {
      {"成绩.xls", readFile(testing::fixturePath("marks.xls")), false},
      {"1904.xls", readFile(testing::fixturePath("dates1904.xls")), true},
      {"成绩.ods", readFile(testing::fixturePath("marks.ods")), false},
      {"成绩.csv", "\xD0\xD5\xC3\xFB,\xB3\xC9\xBC\xA8\r\n\xD5\xC5\xC8\xFD,88\r\n", false},  // GB18030
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const std::string path = folder.file(c.fileName);
    writeFile(path, c.bytes);
    auto service = std::make_shared<WorkbookFileService>();
    host::Application app(host::Settings(), host::Services{.files = service});
    host::Workbook& book = app.Workbooks().Open(path, true);
    EXPECT_EQ(book.Worksheets(1).Range("A2").Value(), Value("张三"));
    EXPECT_TRUE(book.readOnly());
    EXPECT_TRUE(book.Saved());
    EXPECT_EQ(!book.openNotes().empty(), c.notes);
    EXPECT_EQ(&app.ActiveWorkbook(), &book);
    book.Close(false);
    EXPECT_EQ(app.Workbooks().Count(), 0);
    EXPECT_EQ(readFile(path), c.bytes);

    // Not read only, the same file is no class workbook.
    try {
      app.Workbooks().Open(path);
      ADD_FAILURE() << "opened as a class workbook";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.number(), host::kRefused);
      EXPECT_NE(std::string(e.what()).find("请使用“导入成绩”"), std::string::npos) << e.what();
    }
  }
}

TEST(ImportSourceOpen, AFileThatCannotBeReadIsTheHostsRefusal) {
  TempFolder folder;
  auto service = std::make_shared<WorkbookFileService>();
  host::Application app(host::Settings(), host::Services{.files = service});
  try {
    app.Workbooks().Open(folder.file("没有.xls"), true);
    ADD_FAILURE() << "opened a file that is not there";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.number(), host::kRefused);
    EXPECT_NE(std::string(e.what()).find("无法读取文件“没有.xls”：找不到这个文件"), std::string::npos) << e.what();
  }
  EXPECT_EQ(app.Workbooks().Count(), 0);
}

}  // namespace
}  // namespace tallowin::files
