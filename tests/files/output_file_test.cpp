// The files a command writes besides the workbook (a transcript, a PDF)
// never land on the workbook, its backup or a special file, and never
// make a folder the teacher mistyped.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/OutputFile.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

std::string refusalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

TEST(OutputFile, NeverTheWorkbookItsBackupOrASpecialFile) {
  TempFolder folder;
  std::filesystem::create_directories(folder.file("共享"));
  writeFile(folder.file("班级.xlsx"), "工作簿");
  writeFile(folder.file("共享/链接的.xlsx"), "另一个工作簿");
  writeFile(folder.file("共享/链接的.xlsx.bak"), "它的备份");
  std::filesystem::create_symlink("共享/链接的.xlsx", folder.file("链接.xlsx"));
  std::filesystem::create_symlink("班级.xlsx", folder.file("指向工作簿.pdf"));
  ASSERT_EQ(::mkfifo(folder.file("管道.pdf").c_str(), 0644), 0);
  std::filesystem::create_directories(folder.file("文件夹.pdf"));
  writeFile(folder.file("旧报表.pdf"), "旧的");
  struct Case {
    const char* output;
    const char* workbook;
    const char* refusal;  // nullptr: written
  };
  const std::vector<Case> cases = {
      {"班级.xlsx", "班级.xlsx", "那是工作簿本身"},
      {"./共享/../班级.xlsx", "班级.xlsx", "那是工作簿本身"},
      {"指向工作簿.pdf", "班级.xlsx", "那是工作簿本身"},
      {"班级.xlsx.bak", "班级.xlsx", "那是工作簿的备份"},  // not there yet: by its name
      {"共享/链接的.xlsx", "链接.xlsx", "那是工作簿本身"},
      {"共享/链接的.xlsx.bak", "链接.xlsx", "那是工作簿的备份"},
      {".~lock.班级.xlsx#", "班级.xlsx", "那是工作簿的锁文件"},
      {"共享/.~lock.链接的.xlsx#", "链接.xlsx", "那是工作簿的锁文件"},
      {"管道.pdf", "班级.xlsx", "这不是一个普通文件"},
      {"文件夹.pdf", "班级.xlsx", "同名的是一个文件夹"},
      {"没有的文件夹/报表.pdf", "班级.xlsx", "文件夹不存在"},
      {"旧报表.pdf", "班级.xlsx", nullptr},
      {"新报表.pdf", "班级.xlsx", nullptr},
  };
  auto fs = systemFileSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string output = folder.file(c.output);
    const std::string refusal =
        refusalOf([&] { writeOutputFile(*fs, output, "输出", folder.file(c.workbook), "记录文件"); });
    if (!c.refusal) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(readFile(output), "输出");
      continue;
    }
    EXPECT_NE(refusal.find("不能把记录文件"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
  EXPECT_EQ(readFile(folder.file("班级.xlsx")), "工作簿");
  EXPECT_EQ(readFile(folder.file("共享/链接的.xlsx")), "另一个工作簿");
  EXPECT_EQ(readFile(folder.file("共享/链接的.xlsx.bak")), "它的备份");
  EXPECT_FALSE(std::filesystem::exists(folder.file("班级.xlsx.bak")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("没有的文件夹")));
  EXPECT_EQ(std::filesystem::status(folder.file("管道.pdf")).type(), std::filesystem::file_type::fifo);
  std::vector<std::string> expected{"共享",       "文件夹.pdf", "新报表.pdf", "指向工作簿.pdf",
                                    "旧报表.pdf", "班级.xlsx",  "管道.pdf",   "链接.xlsx"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected) << "an output was left beside them";
}

TEST(OutputFile, AFolderTheTeacherNamedMustBeThere) {
  TempFolder folder;
  writeFile(folder.file("文件"), "x");
  auto fs = systemFileSystem();
  EXPECT_EQ(refusalOf([&] { checkOutputFolder(*fs, folder.path().string(), "PDF 文件"); }), "");
  for (const char* name : {"没有", "文件"}) {
    const std::string refusal = refusalOf([&] { checkOutputFolder(*fs, folder.file(name), "PDF 文件"); });
    EXPECT_NE(refusal.find("不能把PDF 文件放到“" + folder.file(name) + "”：文件夹不存在"), std::string::npos)
        << refusal;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("没有")));
}

}  // namespace
}  // namespace tallowin::files
