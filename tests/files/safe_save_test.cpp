#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/SafeSave.h"
#include "safe_save_test_support.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using testing::FailingFileSystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

std::string reasonFor(const std::string& call) {
  if (call == "createNew") return "没有写入权限";
  if (call == "write" || call == "sync") return "磁盘空间不足";
  return "读写磁盘时出错";
}

FileIdentity identityOf(const std::string& path) {
  std::optional<FileStatus> status;
  EXPECT_FALSE(systemFileSystem()->status(path, status));
  EXPECT_TRUE(status) << path;
  return status ? status->identity : FileIdentity{};
}

TEST(SafeSave, TheBackupIsTheNameWithBakAdded) {
  EXPECT_EQ(backupPathFor("/学校/初一/班级.xlsx"), "/学校/初一/班级.xlsx.bak");
  EXPECT_EQ(backupPathFor("班级.xlsx"), "班级.xlsx.bak");
}

TEST(SafeSave, KeepsThePreviousVersionAsTheBackup) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  auto fs = systemFileSystem();

  const SafeSaveResult first = safeSave(*fs, path, "第一版");
  EXPECT_EQ(readFile(path), "第一版");
  EXPECT_EQ(first.backupPath, "");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"班级.xlsx"}));
  EXPECT_EQ(first.written, identityOf(path));

  const SafeSaveResult second = safeSave(*fs, path, "第二版");
  EXPECT_EQ(readFile(path), "第二版");
  EXPECT_EQ(second.backupPath, path + ".bak");
  EXPECT_EQ(readFile(path + ".bak"), "第一版");

  safeSave(*fs, path, "第三版");
  EXPECT_EQ(readFile(path), "第三版");
  EXPECT_EQ(readFile(path + ".bak"), "第二版");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"班级.xlsx", "班级.xlsx.bak"}));
}

TEST(SafeSave, AFolderThatIsNotThereIsAClearRefusal) {
  TempFolder folder;
  auto fs = systemFileSystem();
  try {
    safeSave(*fs, folder.file("没有/班级.xlsx"), "x");
    ADD_FAILURE() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("文件夹不存在"), std::string::npos) << error.what();
  }
}

// Each case sets up the folder, then the save is made to fail at each of
// its file-system calls in turn.
struct FailureCase {
  const char* what;
  bool oldFile;    // a previous version is there
  bool oldBackup;  // and a backup of the one before
  bool noLinks;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

class SafeSaveFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SafeSaveFailures, LeaveTheOldFileAndTheOldBackupAsTheyWere) {
  const FailureCase& c = GetParam();
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  const std::string backup = path + ".bak";
  const auto setUp = [&] {
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    if (c.oldBackup) writeFile(backup, "前一版");
    if (c.oldFile) writeFile(path, "旧版本");
  };
  std::vector<std::string> before;

  // A save that fails nowhere, to count its calls.
  setUp();
  FailingFileSystem counting;
  counting.noLinks = c.noLinks;
  safeSave(counting, path, "新版本");
  const std::size_t callCount = counting.calls.size();
  ASSERT_GT(callCount, 5U);

  for (int failAt = 1; failAt <= static_cast<int>(callCount); ++failAt) {
    setUp();
    before = folder.names();
    const std::optional<FileIdentity> oldIdentity = c.oldFile ? std::optional(identityOf(path)) : std::nullopt;
    FailingFileSystem fs;
    fs.noLinks = c.noLinks;
    fs.failAt = failAt;
    std::optional<std::string> message;
    try {
      safeSave(fs, path, "新版本");
    } catch (const FileError& error) {
      message = error.what();
    }
    ASSERT_TRUE(fs.failed);
    SCOPED_TRACE("call " + std::to_string(failAt) + " (" + *fs.failed + ") fails");
    if (!message) {
      // Only removing the set-aside old backup, after the commit, may fail
      // without failing the save: the save stands and that file is left.
      EXPECT_EQ(*fs.failed, "remove");
      EXPECT_EQ(failAt, static_cast<int>(callCount));
      EXPECT_EQ(readFile(path), "新版本");
      EXPECT_EQ(readFile(backup), "旧版本");
      EXPECT_EQ(folder.names().size(), 3U);
      continue;
    }
    EXPECT_NE(message->find("无法保存“班级.xlsx”"), std::string::npos) << *message;
    EXPECT_NE(message->find(reasonFor(*fs.failed)), std::string::npos) << *message;
    EXPECT_NE(message->find("原来的文件和备份都没有改动"), std::string::npos) << *message;
    EXPECT_EQ(folder.names(), before) << "a file was left or lost";
    if (c.oldFile) {
      EXPECT_EQ(readFile(path), "旧版本");
      // With hard links the old file is put back as the very same file, so
      // what was remembered of it still holds.
      if (!c.noLinks) {
        EXPECT_EQ(identityOf(path), *oldIdentity) << "the old file is not the same file";
      }
    }
    if (c.oldBackup) {
      EXPECT_EQ(readFile(backup), "前一版");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachStep, SafeSaveFailures,
                         ::testing::Values(FailureCase{"a new file", false, false, false},
                                           FailureCase{"over a file without a backup", true, false, false},
                                           FailureCase{"over a file with a backup", true, true, false},
                                           FailureCase{"over a file with a backup, without hard links", true, true,
                                                       true},
                                           FailureCase{"a new file beside an old backup", false, true, false}),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                           return std::string(param.param.oldFile ? "OverAFile" : "NewFile") +
                                  (param.param.oldBackup ? "WithBackup" : "") + (param.param.noLinks ? "NoLinks" : "");
                         });

TEST(SafeSave, RefusesToOverwriteAFileChangedSinceItWasRead) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  auto fs = systemFileSystem();
  const SafeSaveResult saved = safeSave(*fs, path, "我们的版本");

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"written in place, same size, another time",
       [&] {
         writeFile(path, "他们的版本");
         std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
       }},
      {"replaced by a new file of the same content and time",
       [&] {
         const auto time = std::filesystem::last_write_time(path);
         const std::string content = readFile(path);
         // The old file stays alive under another name while the new one is
         // made, so the new file cannot reuse its inode.
         std::filesystem::rename(path, folder.file("other"));
         writeFile(path, content);
         std::filesystem::last_write_time(path, time);
       }},
      {"made longer", [&] { writeFile(path, "我们的版本，后来又加了一行"); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    safeSave(*fs, path, "我们的版本");
    const FileIdentity ours = identityOf(path);
    change.make();
    ASSERT_NE(identityOf(path), ours);
    const std::string theirs = readFile(path);
    const std::vector<std::string> before = folder.names();
    try {
      safeSave(*fs, path, "新版本", {.expected = ours});
      ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find("文件“班级.xlsx”在打开后已被其他程序修改，未保存。"), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(readFile(path), theirs);
    EXPECT_EQ(folder.names(), before);

    // Confirmed by the teacher: saved, and their version is the backup.
    safeSave(*fs, path, "新版本", {.expected = ours, .overwriteChanged = true});
    EXPECT_EQ(readFile(path), "新版本");
    EXPECT_EQ(readFile(path + ".bak"), theirs);
    std::filesystem::remove(folder.file("other"));
  }
  (void)saved;
}

TEST(SafeSave, SavesOverAnUnchangedFileAndOneRemovedSinceItWasRead) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  auto fs = systemFileSystem();
  const SafeSaveResult first = safeSave(*fs, path, "一");
  const SafeSaveResult second = safeSave(*fs, path, "二", {.expected = first.written});
  EXPECT_EQ(readFile(path), "二");
  std::filesystem::remove(path);
  safeSave(*fs, path, "三", {.expected = second.written});
  EXPECT_EQ(readFile(path), "三");
}

}  // namespace
}  // namespace tallowin::files
