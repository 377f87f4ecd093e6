#include <sys/stat.h>
#include <unistd.h>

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

#include "files/ContentDigest.h"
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

std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

bool contains(const std::string& text, std::string_view words) { return text.find(words) != std::string::npos; }

// A kill at any moment of a save (power cut, the window closed) leaves the
// workbook, old or new but whole, and a backup whenever there was one; the
// next save removes the hidden files the kill left.
class SafeSaveKilled : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SafeSaveKilled, AfterEachStepTheWorkbookAndItsBackupAreThere) {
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
  setUp();
  FailingFileSystem counting;
  counting.noLinks = c.noLinks;
  safeSave(counting, path, "新版本");
  const int callCount = static_cast<int>(counting.calls.size());

  for (int killAfter = 1; killAfter <= callCount; ++killAfter) {
    setUp();
    FailingFileSystem fs;
    fs.noLinks = c.noLinks;
    fs.killAfter = killAfter;
    try {
      safeSave(fs, path, "新版本");
    } catch (const FileError&) {
      // what the dead process would have said, had it lived
    }
    SCOPED_TRACE("killed after call " + std::to_string(killAfter) + " (" +
                 fs.calls[static_cast<std::size_t>(killAfter - 1)] + ")");
    if (c.oldFile) {
      ASSERT_TRUE(std::filesystem::exists(path));
      const std::string workbook = readFile(path);
      EXPECT_TRUE(workbook == "旧版本" || workbook == "新版本") << workbook;
    }
    if (c.oldBackup) {
      ASSERT_TRUE(std::filesystem::exists(backup)) << "the backup is gone";
    }
    if (std::filesystem::exists(backup)) {
      const std::string kept = readFile(backup);
      EXPECT_TRUE((c.oldFile && kept == "旧版本") || (c.oldBackup && kept == "前一版")) << kept;
    }

    safeSave(*systemFileSystem(), path, "再一版", {.removeLeftovers = true});
    EXPECT_EQ(readFile(path), "再一版");
    std::vector<std::string> expected{"班级.xlsx"};
    if (std::filesystem::exists(backup)) expected.push_back("班级.xlsx.bak");
    EXPECT_EQ(folder.names(), expected) << "a hidden file was left";
  }
}

INSTANTIATE_TEST_SUITE_P(EachStep, SafeSaveKilled,
                         ::testing::Values(FailureCase{"a new file", false, false, false},
                                           FailureCase{"over a file without a backup", true, false, false},
                                           FailureCase{"over a file with a backup", true, true, false},
                                           FailureCase{"over a file with a backup, without hard links", true, true,
                                                       true}),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                           return std::string(param.param.oldFile ? "OverAFile" : "NewFile") +
                                  (param.param.oldBackup ? "WithBackup" : "") + (param.param.noLinks ? "NoLinks" : "");
                         });

TEST(SafeSave, RemovesOnlyTheLeftoversOfItsOwnFile) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  writeFile(path, "旧版本");
  const std::vector<std::string> leftovers = {".班级.xlsx.0a1b2c3d.tmp", ".班级.xlsx.zzzzzzzz.old",
                                              ".班级.xlsx.12345678.bak"};
  const std::vector<std::string> others = {".其他.xlsx.0a1b2c3d.tmp", ".班级.xlsx.笔记.tmp", "班级.xlsx.0a1b2c3d.tmp",
                                           ".班级.xlsx.0a1b2c3d.txt"};
  for (const std::string& name : leftovers) writeFile(folder.file(name), "残留");
  for (const std::string& name : others) writeFile(folder.file(name), "别人的");

  // Without the workbook's lock another save may be under way: nothing is removed.
  safeSave(*systemFileSystem(), path, "新版本");
  for (const std::string& name : leftovers) EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;

  safeSave(*systemFileSystem(), path, "又一版", {.removeLeftovers = true});
  for (const std::string& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
  for (const std::string& name : others) EXPECT_EQ(readFile(folder.file(name)), "别人的") << name;
}

TEST(SafeSave, KnowsTheNamesOfItsHiddenFiles) {
  struct Case {
    const char* name;
    bool leftover;
  };
  for (const Case& c : {Case{".班级.xlsx.a1b2c3d4.tmp", true}, Case{".班级.xlsx.a1b2c3d4.old", true},
                        Case{".班级.xlsx.a1b2c3d4.bak", true}, Case{".班级.xlsx.a1b2c3d.tmp", false},
                        Case{".班级.xlsx.a1b2c3d45.tmp", false}, Case{".班级.xlsx.A1B2C3D4.tmp", false},
                        Case{".班级.xlsx.a1b2c3d4.pdf", false}, Case{"班级.xlsx.bak", false},
                        Case{".班级.xls.a1b2c3d4.tmp", false}, Case{".~lock.班级.xlsx#", false}}) {
    EXPECT_EQ(isLeftoverOf(c.name, "班级.xlsx"), c.leftover) << c.name;
  }
}

// Another program saves the workbook while this save writes its new file:
// the check right before the commit refuses, and all is as the other left it.
TEST(SafeSave, AChangeDuringTheSaveIsRefusedRightBeforeTheCommit) {
  TempFolder folder;
  const std::string path = folder.file("班级.xlsx");
  writeFile(path + ".bak", "前一版");
  writeFile(path, "我们读到的");
  const FileIdentity read = identityOf(path);
  FailingFileSystem fs;
  bool changed = false;
  fs.before = [&](const std::string& call) {
    if (call == "rename" && !changed) {
      changed = true;
      writeFile(path, "他们存的版本");
    }
  };
  const std::string message = messageOf(
      [&] { safeSave(fs, path, "我们的新版本", {.expected = read, .expectedContent = digestOf("我们读到的")}); });
  ASSERT_TRUE(changed);
  EXPECT_TRUE(contains(message, "文件“班级.xlsx”在打开后已被其他程序修改，未保存。")) << message;
  EXPECT_EQ(readFile(path), "他们存的版本");
  EXPECT_EQ(readFile(path + ".bak"), "前一版");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"班级.xlsx", "班级.xlsx.bak"}));
}

// A backup or sync tool that touches the file's time, or copies the same
// bytes back, changed nothing the teacher would lose: the save goes ahead.
// Other bytes are refused, whatever the time says.
TEST(SafeSave, ComparesTheContentWhenOnlyTheFilesIdentityChanged) {
  struct Change {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool saves;
  };
  const std::vector<Change> changes = {
      {"time touched",
       [](const std::string& path) {
         std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
       },
       true},
      {"copied back by a sync tool (a new file, same bytes)",
       [](const std::string& path) {
         const std::string bytes = readFile(path);
         std::filesystem::remove(path);
         writeFile(path, bytes);
       },
       true},
      {"other bytes of the same size", [](const std::string& path) { writeFile(path, "他们的版本"); }, false},
      {"made longer", [](const std::string& path) { writeFile(path, "我们的版本，又加了一行"); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    TempFolder folder;
    const std::string path = folder.file("班级.xlsx");
    writeFile(path, "我们的版本");
    const FileIdentity read = identityOf(path);
    change.make(path);
    const std::string before = readFile(path);
    const std::string message = messageOf([&] {
      safeSave(*systemFileSystem(), path, "新版本", {.expected = read, .expectedContent = digestOf("我们的版本")});
    });
    if (change.saves) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(readFile(path), "新版本");
      EXPECT_EQ(readFile(path + ".bak"), "我们的版本");
    } else {
      EXPECT_TRUE(contains(message, "在打开后已被其他程序修改")) << message;
      EXPECT_EQ(readFile(path), before);
    }
  }
}

// A file or folder the teacher marked read-only, and a path where no
// regular file is, are refused before anything is written, even for the
// administrator, whom the system lets write anywhere.
TEST(SafeSave, RefusesWhatItMustNotReplace) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder& folder, const std::string& path)> setUp;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a read-only file", [](const TempFolder&, const std::string& path) { ::chmod(path.c_str(), 0444); },
       "不能替换这个文件"},
      {"a read-only folder", [](const TempFolder& folder, const std::string&) { ::chmod(folder.path().c_str(), 0555); },
       "不能写入它所在的文件夹"},
      {"a pipe",
       [](const TempFolder&, const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       },
       "这不是一个普通文件"},
      {"a folder",
       [](const TempFolder&, const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       "同名的是一个文件夹"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("班级.xlsx");
    writeFile(path, "老师的版本");
    c.setUp(folder, path);
    const std::vector<std::string> before = folder.names();
    const std::string message = messageOf([&] { safeSave(*systemFileSystem(), path, "新版本"); });
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_TRUE(contains(message, "无法保存“班级.xlsx”：")) << message;
    EXPECT_TRUE(contains(message, c.says)) << message;
    EXPECT_EQ(folder.names(), before);
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(readFile(path), "老师的版本");
    }
  }
}

// A workbook reached through a symbolic link (a shortcut to a shared
// folder) is saved where the link points, with the backup beside that
// file, and the link stays a link.
TEST(SafeSave, SavesThroughSymbolicLinks) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // link -> what it says, in order
  };
  const std::vector<Case> cases = {
      {"a relative link", {{"班级.xlsx", "共享/班级.xlsx"}}},
      {"a link to a link", {{"中间.xlsx", "共享/班级.xlsx"}, {"班级.xlsx", "中间.xlsx"}}},
      {"an absolute link", {{"班级.xlsx", nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::filesystem::create_directory(folder.file("共享"));
    const std::string target = folder.file("共享/班级.xlsx");
    writeFile(target, "旧版本");
    for (const auto& [link, pointsTo] : c.links)
      std::filesystem::create_symlink(pointsTo ? std::filesystem::path(pointsTo) : std::filesystem::path(target),
                                      folder.file(link));
    const std::string path = folder.file("班级.xlsx");
    const SafeSaveResult saved = safeSave(*systemFileSystem(), path, "新版本", {.expected = identityOf(path)});
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readFile(target), "新版本");
    EXPECT_EQ(readFile(target + ".bak"), "旧版本");
    EXPECT_EQ(saved.backupPath, target + ".bak");
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    EXPECT_EQ(saved.written, identityOf(target));
  }
}

TEST(SafeSave, AnOutputWithoutABackupReplacesTheOldFileAlone) {
  TempFolder folder;
  const std::string path = folder.file("记录.jsonl");
  writeFile(path, "旧的记录");
  safeSave(*systemFileSystem(), path, "新的记录", {.keepBackup = false});
  EXPECT_EQ(readFile(path), "新的记录");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"记录.jsonl"}));
}

}  // namespace
}  // namespace tallowin::files
