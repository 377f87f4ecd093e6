// The system's file system as reading and saving meet it: special files
// refused without blocking, links followed, read-only marks seen, and every
// error told in Chinese.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/FileErrorReason.h"
#include "files/FileSystem.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using testing::TempFolder;
using testing::writeFile;

TEST(FileSystem, ReadsOnlyRegularFilesAndNeverWaitsOnAPipe) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.file("管道.xlsx").c_str(), 0644), 0);  // nobody writes to it
  std::filesystem::create_directory(folder.file("文件夹.xlsx"));
  writeFile(folder.file("班级.xlsx"), "内容");
  struct Case {
    const char* path;
    std::error_code error;
  };
  const std::vector<Case> cases = {
      {"管道.xlsx", make_error_code(FileProblem::notRegularFile)},
      {"文件夹.xlsx", std::make_error_code(std::errc::is_a_directory)},
      {"没有.xlsx", std::make_error_code(std::errc::no_such_file_or_directory)},
      {"班级.xlsx", {}},
  };
  auto fs = systemFileSystem();
  for (const Case& c : cases) {
    std::string bytes;
    FileIdentity identity;
    EXPECT_EQ(fs->readFile(folder.file(c.path), 1000, bytes, identity), c.error) << c.path;
  }
  std::string bytes;
  FileIdentity identity;
  EXPECT_EQ(fs->readFile("/dev/zero", 1000, bytes, identity), make_error_code(FileProblem::notRegularFile));
}

TEST(FileSystem, StatusTellsTheKindOfFile) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.file("管道").c_str(), 0644), 0);
  writeFile(folder.file("文件"), "x");
  auto fs = systemFileSystem();
  for (const auto& [name, kind] :
       {std::pair{"管道", FileKind::Other}, std::pair{"文件", FileKind::Regular}, std::pair{"", FileKind::Folder}}) {
    std::optional<FileStatus> status;
    ASSERT_FALSE(fs->status(folder.file(name), status));
    ASSERT_TRUE(status) << name;
    EXPECT_EQ(status->kind, kind) << name;
  }
}

TEST(FileSystem, ResolvesTheLinksOfTheLastName) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("共享"));
  writeFile(folder.file("共享/班级.xlsx"), "x");
  std::filesystem::create_symlink("共享/班级.xlsx", folder.file("一层.xlsx"));
  std::filesystem::create_symlink("一层.xlsx", folder.file("两层.xlsx"));
  std::filesystem::create_symlink(folder.file("共享/班级.xlsx"), folder.file("绝对.xlsx"));
  std::filesystem::create_symlink("圈2", folder.file("圈1"));
  std::filesystem::create_symlink("圈1", folder.file("圈2"));
  auto fs = systemFileSystem();
  struct Case {
    const char* name;
    std::string target;
    std::error_code error;
  };
  const std::string target = folder.file("共享/班级.xlsx");
  for (const Case& c : {Case{"一层.xlsx", target, {}}, Case{"两层.xlsx", target, {}}, Case{"绝对.xlsx", target, {}},
                        Case{"共享/班级.xlsx", target, {}}, Case{"没有.xlsx", folder.file("没有.xlsx"), {}},
                        Case{"圈1", "", std::make_error_code(std::errc::too_many_symbolic_link_levels)}}) {
    std::string resolved;
    EXPECT_EQ(fs->resolveLinks(folder.file(c.name), resolved), c.error) << c.name;
    if (!c.error) {
      EXPECT_EQ(std::filesystem::path(resolved).lexically_normal(), std::filesystem::path(c.target)) << c.name;
    }
  }
}

// The administrator may write anything, so the owner's write permission is
// what says the teacher marked a file read-only.
TEST(FileSystem, SeesFilesAndFoldersMarkedReadOnly) {
  TempFolder folder;
  writeFile(folder.file("只读.xlsx"), "x");
  writeFile(folder.file("可写.xlsx"), "x");
  std::filesystem::create_directory(folder.file("只读文件夹"));
  ::chmod(folder.file("只读.xlsx").c_str(), 0444);
  ::chmod(folder.file("只读文件夹").c_str(), 0555);
  auto fs = systemFileSystem();
  const std::error_code fileError = fs->writable(folder.file("只读.xlsx"));
  const std::error_code folderError = fs->writable(folder.file("只读文件夹"));
  ::chmod(folder.file("只读文件夹").c_str(), 0755);
  EXPECT_TRUE(fileError == FileProblem::fileReadOnly || fileError == std::errc::permission_denied) << fileError;
  EXPECT_TRUE(folderError == FileProblem::folderReadOnly || folderError == std::errc::permission_denied) << folderError;
  EXPECT_FALSE(fs->writable(folder.file("可写.xlsx")));
  EXPECT_FALSE(fs->writable(folder.path()));
}

TEST(FileErrorReason, SaysWhatWentWrongInChinese) {
  struct Case {
    std::error_code error;
    FileAccess access;
    const char* reason;
  };
  const auto system = [](int e) { return std::error_code(e, std::generic_category()); };
  for (const Case& c : {
           Case{system(ELOOP), FileAccess::Reading, "快捷方式（符号链接）套了太多层，或者指向了自己"},
           Case{system(EINVAL), FileAccess::Writing, "这个磁盘不支持这样的文件名或这样的操作"},
           Case{system(ENOENT), FileAccess::Reading, "找不到这个文件"},
           Case{system(ENOENT), FileAccess::Writing, "文件夹不存在"},
           Case{system(EACCES), FileAccess::Reading, "没有读取它的权限"},
           Case{system(EACCES), FileAccess::Writing, "没有写入权限"},
           Case{system(ENOSPC), FileAccess::Writing, "磁盘空间不足"},
           Case{std::error_code(EROFS, std::system_category()), FileAccess::Writing, "磁盘是只读的"},
           Case{make_error_code(FileProblem::notRegularFile), FileAccess::Reading,
                "这不是一个普通文件（是管道、设备或其他特殊文件）"},
           Case{make_error_code(FileProblem::fileReadOnly), FileAccess::Writing, "文件被设为只读"},
           Case{system(4000), FileAccess::Writing, "系统错误（错误号 4000）"},
       }) {
    EXPECT_EQ(reasonFor(c.error, c.access), c.reason) << c.error.message();
  }
}

// Whatever the system says, the teacher never reads its English.
TEST(FileErrorReason, NeverPassesOnTheSystemsEnglish) {
  for (int e = 1; e < 134; ++e) {
    for (FileAccess access : {FileAccess::Reading, FileAccess::Writing}) {
      const std::string reason = reasonFor(std::error_code(e, std::generic_category()), access);
      EXPECT_EQ(reason.find(std::strerror(e)), std::string::npos) << e << " " << reason;
      const auto latin = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
      EXPECT_TRUE(std::none_of(reason.begin(), reason.end(), latin)) << e << " " << reason;
    }
  }
}

}  // namespace
}  // namespace tallowin::files
