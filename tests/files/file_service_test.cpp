#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Value.h"
#include "files/FileError.h"
#include "files/WorkbookFileService.h"
#include "host/Application.h"
#include "host/Error.h"
#include "safe_save_test_support.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using engine::Value;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// A small .xlsx as another program writes it: no styles, an inline string,
// and a sheet tab colour, which the host does not model.
std::string otherProgramsXlsx() {
  return testing::makeZip({
      {"[Content_Types].xml",
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
       R"(<Default Extension="xml" ContentType="application/xml"/>)"
       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
       R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
       R"(</Types>)"},
      {"_rels/.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
       R"(</Relationships>)"},
      {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
                          R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                          R"(<sheets><sheet name="成绩" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
       R"(</Relationships>)"},
      {"xl/worksheets/sheet1.xml", R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                   R"(<sheetPr><tabColor rgb="FFFF0000"/></sheetPr><sheetData><row r="1">)"
                                   R"(<c r="A1" t="inlineStr"><is><t>张三</t></is></c><c r="B1"><v>95</v></c>)"
                                   R"(</row></sheetData></worksheet>)"},
  });
}

template <class F>
std::string fileErrorOf(F&& call) {
  try {
    call();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

template <class F>
std::pair<int, std::string> hostErrorOf(F&& call) {
  try {
    call();
  } catch (const host::Error& error) {
    return {error.number(), error.what()};
  }
  return {0, ""};
}

bool mentions(const std::vector<std::string>& lines, std::string_view words) {
  for (const std::string& line : lines)
    if (line.find(words) != std::string::npos) return true;
  return false;
}

TEST(WorkbookFileService, AnotherProgramsWorkbookKeepsItsOriginalAsTheBackupAndSaysWhatItDrops) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  const std::string original = otherProgramsXlsx();
  writeFile(path, original);
  WorkbookFileService service;
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  service.openWorkbook(path, book);
  EXPECT_EQ(book.Worksheets("成绩").Range("A1").Value(), Value("张三"));
  EXPECT_EQ(book.Worksheets("成绩").Range("B1").Value(), Value(95.0));
  const XlsxReport* report = service.lastReport(path);
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(mentions(report->unsupported, "标签颜色"));

  const SaveResult first = service.saveWorkbook(book, path);
  EXPECT_EQ(first.backupPath, path + ".bak");
  EXPECT_EQ(readFile(path + ".bak"), original);
  EXPECT_TRUE(mentions(first.dropped, "标签颜色"));
  ASSERT_NE(service.lastReport(path), nullptr);  // still there to show

  const std::string firstSaved = readFile(path);
  const SaveResult second = service.saveWorkbook(book, path);
  EXPECT_TRUE(second.dropped.empty());
  EXPECT_EQ(readFile(path + ".bak"), firstSaved);
  EXPECT_EQ(service.lastReport(folder.file("其他.xlsx")), nullptr);
}

TEST(WorkbookFileService, SavesAndOpensClassWorkbooksForTheHost) {
  TempFolder folder;
  const std::string path = folder.file("初一（3）班.xlsx");
  auto service = std::make_shared<WorkbookFileService>();
  host::Application app(host::Settings(), host::Services{.files = service});
  host::Workbook& book = app.Workbooks().Add("初一（3）班.xlsx");
  host::Worksheet& settings = book.addSheet("设置");
  settings.Range("B5").Value("初一");
  settings.Range("C5").Value(42);
  book.setPath(path);
  book.Save();
  EXPECT_TRUE(book.Saved());
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"初一（3）班.xlsx"}));

  host::Application other(host::Settings(), host::Services{.files = std::make_shared<WorkbookFileService>()});
  host::Workbook& opened = other.Workbooks().Open(path);
  EXPECT_EQ(opened.Worksheets("设置").Range("B5").Value(), Value("初一"));
  EXPECT_EQ(opened.Worksheets("设置").Range("C5").Value(), Value(42.0));
  EXPECT_EQ(service->lastReport(path), nullptr);  // that service only saved it
}

TEST(WorkbookFileService, RefusesToSaveOverAFileChangedOnDiskUnlessTold) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  writeFile(path, otherProgramsXlsx());
  auto service = std::make_shared<WorkbookFileService>();
  host::Application app(host::Settings(), host::Services{.files = service});
  host::Workbook& book = app.Workbooks().Open(path);
  book.Worksheets(1).Range("C1").Value(60);

  writeFile(path, readFile(path) + "他们");  // another program saved meanwhile
  const std::string theirs = readFile(path);
  const std::string message = fileErrorOf([&] { service->saveWorkbook(book, path); });
  EXPECT_NE(message.find("文件“班级.xlsx”在打开后已被其他程序修改，未保存。"), std::string::npos) << message;
  const auto [number, text] = hostErrorOf([&] { book.Save(); });
  EXPECT_EQ(number, host::kRefused);
  EXPECT_EQ(text, message);
  EXPECT_FALSE(book.Saved());
  EXPECT_EQ(readFile(path), theirs);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"班级.xlsx"}));

  service->saveWorkbook(book, path, {.overwriteChanged = true});
  EXPECT_EQ(readFile(path + ".bak"), theirs);
  book.Save();  // unchanged since our own save: no question
  EXPECT_TRUE(book.Saved());
}

TEST(WorkbookFileService, AFailedSaveKeepsTheWorkbookItsBackupAndTheUnsavedState) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  auto failing = std::make_shared<testing::FailingFileSystem>();
  auto service = std::make_shared<WorkbookFileService>(failing);
  host::Application app(host::Settings(), host::Services{.files = service});
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  book.addSheet("设置").Range("A1").Value("第一版");
  book.setPath(path);
  book.Save();
  book.Save();  // now there is a backup too
  const std::string saved = readFile(path);
  const std::string backup = readFile(path + ".bak");

  book.Worksheets(1).Range("A1").Value("第二版");
  failing->failEvery = "write";
  const auto [number, text] = hostErrorOf([&] { book.Save(); });
  EXPECT_EQ(number, host::kRefused);
  EXPECT_NE(text.find("磁盘空间不足"), std::string::npos) << text;
  EXPECT_FALSE(book.Saved());
  EXPECT_EQ(readFile(path), saved);
  EXPECT_EQ(readFile(path + ".bak"), backup);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"班级.xlsx", "班级.xlsx.bak"}));

  failing->failEvery.clear();
  book.Save();
  EXPECT_TRUE(book.Saved());
}

TEST(WorkbookFileService, OpensOnlyXlsxAsAClassWorkbook) {
  TempFolder folder;
  std::filesystem::create_directories(folder.file("文件夹.xlsx"));
  ASSERT_EQ(::mkfifo(folder.file("管道.xlsx").c_str(), 0644), 0);  // would block a reader for ever
  std::filesystem::create_symlink("循环.xlsx", folder.file("循环.xlsx"));
  struct Case {
    const char* fileName;
    std::string bytes;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"成绩.xls", readFile(testing::fixturePath("marks.xls")),
       "是Excel 97-2003 工作簿（.xls），不能作为班级工作簿打开"},
      {"成绩.ods", readFile(testing::fixturePath("marks.ods")),
       "是OpenDocument 电子表格（.ods），不能作为班级工作簿打开"},
      {"成绩.csv", "姓名,成绩\n", "是文本文件（.csv），不能作为班级工作簿打开"},
      {"网页.xls", "<html></html>", "网页"},
      {"没有.xlsx", "", "找不到这个文件"},
      {"文件夹.xlsx", "", "这是一个文件夹"},
      {"管道.xlsx", "", "这不是一个普通文件（是管道、设备或其他特殊文件）"},
      {"循环.xlsx", "", "快捷方式（符号链接）套了太多层，或者指向了自己"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const std::string path = folder.file(c.fileName);
    if (!c.bytes.empty()) writeFile(path, c.bytes);
    auto service = std::make_shared<WorkbookFileService>();
    host::Application app(host::Settings(), host::Services{.files = service});
    const auto [number, text] = hostErrorOf([&] { app.Workbooks().Open(path); });
    EXPECT_EQ(number, host::kRefused);
    EXPECT_NE(text.find(std::string("“") + c.fileName + "”"), std::string::npos) << text;
    EXPECT_NE(text.find(c.expectedWords), std::string::npos) << text;
    EXPECT_EQ(app.Workbooks().Count(), 0);
  }
  const auto [number, text] = hostErrorOf([&] {
    host::Application app;
    WorkbookFileService().read(folder.file("成绩.xls"), app.Workbooks().Add());
  });
  EXPECT_NE(text.find("请使用“导入成绩”"), std::string::npos) << text;
}

TEST(WorkbookFileService, OpensImportSourcesOfEachFormatReadOnly) {
  TempFolder folder;
  struct Case {
    const char* fileName;
    std::string bytes;
    SourceFormat format;
    const char* name;  // A2 (.xlsx: A1) of the first sheet
    bool notes;
  };
  const std::vector<Case> cases = {
      {"成绩.xls", readFile(testing::fixturePath("marks.xls")), SourceFormat::Xls, "张三", false},
      {"1904.xls", readFile(testing::fixturePath("dates1904.xls")), SourceFormat::Xls, "张三", true},
      {"成绩.ods", readFile(testing::fixturePath("marks.ods")), SourceFormat::Ods, "张三", false},
      {"成绩.csv", "\xD0\xD5\xC3\xFB,\xB3\xC9\xBC\xA8\r\n\xD5\xC5\xC8\xFD,88\r\n", SourceFormat::Csv, "张三", false},
      {"另存的.csv", readFile(testing::fixturePath("marks.xls")), SourceFormat::Xls, "张三", false},
      {"成绩.xlsx", otherProgramsXlsx(), SourceFormat::Xlsx, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const std::string path = folder.file(c.fileName);
    writeFile(path, c.bytes);
    WorkbookFileService service;
    host::Application app;
    host::Workbook& book = app.Workbooks().Add(c.fileName);
    const SourceReport report = service.openSource(path, book);
    EXPECT_EQ(report.format, c.format);
    EXPECT_EQ(!report.notes.empty(), c.notes);
    const Value name = c.name ? book.Worksheets(1).Range("A2").Value() : book.Worksheets(1).Range("A1").Value();
    EXPECT_EQ(name, Value("张三"));
    EXPECT_TRUE(book.readOnly());
    EXPECT_TRUE(book.Saved());
    book.setPath(path);
    EXPECT_EQ(hostErrorOf([&] { book.Save(); }).first, host::kRefused);  // a source is never written
    EXPECT_EQ(readFile(path), c.bytes);
  }
  WorkbookFileService service;
  host::Application app;
  const std::string message = fileErrorOf([&] { service.openSource(folder.file("没有.xls"), app.Workbooks().Add()); });
  EXPECT_NE(message.find("无法读取文件“没有.xls”：找不到这个文件"), std::string::npos) << message;
}

// A backup or sync tool that touches the workbook's time, or puts the same
// bytes back as a new file, has not changed the marks: the save goes ahead.
TEST(WorkbookFileService, SavesOverAWorkbookWhoseTimeAloneChanged) {
  struct Change {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  const std::vector<Change> changes = {
      {"touched",
       [](const std::string& path) {
         std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(2));
       }},
      {"copied back",
       [](const std::string& path) {
         const std::string bytes = readFile(path);
         std::filesystem::remove(path);
         writeFile(path, bytes);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    TempFolder folder;
    const std::string path = folder.file("班级.xlsx");
    writeFile(path, otherProgramsXlsx());
    WorkbookFileService service;
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("班级.xlsx");
    service.openWorkbook(path, book);
    change.make(path);
    book.Worksheets(1).Range("C1").Value(60);
    EXPECT_EQ(fileErrorOf([&] { service.saveWorkbook(book, path); }), "");
    change.make(path);  // and after a save of ours
    EXPECT_EQ(fileErrorOf([&] { service.saveWorkbook(book, path); }), "");
  }
}

// Read only to be looked at, no digest of the content is kept: a save
// (which no such command makes) over a file whose time changed cannot tell
// a touch from a change, and so refuses rather than write over it.
TEST(WorkbookFileService, AWorkbookReadOnlyToLookAtIsNotWrittenOverAFileThatChanged) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  writeFile(path, otherProgramsXlsx());
  WorkbookFileService service;
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  service.openWorkbook(path, book, ReadFor::Looking);
  EXPECT_EQ(fileErrorOf([&] { service.saveWorkbook(book, path); }), "");  // nothing changed on disk
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(2));
  host::Workbook& again = app.Workbooks().Add("班级.xlsx");
  service.openWorkbook(path, again, ReadFor::Looking);
  const std::string before = readFile(path);
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(2));
  EXPECT_NE(fileErrorOf([&] { service.saveWorkbook(again, path); }), "");
  EXPECT_EQ(readFile(path), before);
}

TEST(WorkbookFileService, HoldsTheLockOfAWorkbookOpenedToChangeIt) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  writeFile(path, otherProgramsXlsx());
  const std::string leftover = folder.file(".班级.xlsx.k1lled00.tmp");
  writeFile(leftover, "一次被打断的保存");
  WorkbookFileService service;
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  service.openWorkbook(path, book);
  service.saveWorkbook(book, path);
  EXPECT_TRUE(std::filesystem::exists(leftover)) << "removed without the lock";

  service.lockForChange(path);
  EXPECT_TRUE(std::filesystem::exists(lockPathFor(path)));
  host::Workbook& again = app.Workbooks().Add("班级.xlsx");
  service.openWorkbook(path, again);
  service.saveWorkbook(again, path);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  service.release(path);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"班级.xlsx", "班级.xlsx.bak"}));
}

// What cannot be saved is refused when the command opens it, before the
// teacher's work is done in vain.
TEST(WorkbookFileService, RefusesToOpenForChangeWhatCannotBeSaved) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder& folder, const std::string& path)> setUp;
    std::vector<const char*> reasons;  // as the administrator, or as the teacher
  };
  const std::vector<Case> cases = {
      {"a read-only file",
       [](const TempFolder&, const std::string& path) { ::chmod(path.c_str(), 0444); },
       {"文件被设为只读", "没有写入权限"}},
      {"a read-only folder",
       [](const TempFolder& folder, const std::string&) { ::chmod(folder.path().c_str(), 0555); },
       {"文件夹被设为只读", "没有写入权限"}},
      {"a pipe",
       [](const TempFolder&, const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       },
       {"这不是一个普通文件"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("班级.xlsx");
    writeFile(path, otherProgramsXlsx());
    c.setUp(folder, path);
    WorkbookFileService service;
    const std::string message = fileErrorOf([&] { service.lockForChange(path); });
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_NE(message.find("无法打开“班级.xlsx”进行修改："), std::string::npos) << message;
    EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const char* reason) {
      return message.find(reason) != std::string::npos;
    })) << message;
    EXPECT_FALSE(std::filesystem::exists(lockPathFor(path))) << "the lock stayed";
  }
}

}  // namespace
}  // namespace tallowin::files
