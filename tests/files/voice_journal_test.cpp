// The voice keyboard's journal: its lines, what a torn or damaged file
// still gives, and appending and replacing it on the disk.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/VoiceJournal.h"
#include "safe_save_test_support.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using testing::FailingFileSystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

const VoiceJournalEntry kZhang{"2024-05-06 09:15:02", "试卷分", 3, 3, "期中", "张三", "85"};
const VoiceJournalEntry kLi{"2024-05-06 09:15:09", "试卷分", 4, 3, "期中", "李四", "9"};

TEST(VoiceJournal, IsNamedAfterTheWholeFileNameAndHiddenBesideIt) {
  EXPECT_EQ(voiceJournalPathFor("班级.xlsx"), ".~tallowin-voice.班级.xlsx.journal");
  EXPECT_EQ(voiceJournalPathFor("初一/班级.xlsm"), "初一/.~tallowin-voice.班级.xlsm.journal");
}

TEST(VoiceJournal, AMarkIsOneLineOfTabSeparatedFields) {
  EXPECT_EQ(voiceJournalLine(kZhang), "2024-05-06 09:15:02\t试卷分\tC3\t期中\t张三\t85\n");
}

// Every field comes back as it went in, whatever it holds.
TEST(VoiceJournal, ReadsBackEveryEntryAsWritten) {
  const std::vector<VoiceJournalEntry> entries{
      kZhang,
      {"2024-05-06 09:16:00", "试卷分", 999, 27, "", "欧阳\t娜娜\n", ""},  // a tab and a line feed in a name
      {"t", "my \\ sheet\r", 1, 256, "第\\n二次", "A\\B", "\\"},           // backslashes that look like escapes
  };
  std::string text;
  for (const VoiceJournalEntry& entry : entries) text += voiceJournalLine(entry);
  const VoiceJournalContents read = parseVoiceJournal(text);
  EXPECT_EQ(read.entries, entries);
  EXPECT_EQ(read.unreadableLines, 0);
}

struct DamageCase {
  const char* what;
  std::string text;
  std::vector<VoiceJournalEntry> entries;
  int unreadable;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class DamagedJournal : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJournal, GivesTheWholeLinesAndCountsTheOthers) {
  const VoiceJournalContents read = parseVoiceJournal(GetParam().text);
  EXPECT_EQ(read.entries, GetParam().entries);
  EXPECT_EQ(read.unreadableLines, GetParam().unreadable);
}

const std::string kZhangLine = voiceJournalLine(kZhang);
const std::string kLiLine = voiceJournalLine(kLi);

INSTANTIATE_TEST_SUITE_P(
    VoiceJournal, DamagedJournal,
    ::testing::Values(DamageCase{"empty", "", {}, 0},
                      DamageCase{"comments and blank lines", "# 说明\n\n" + kZhangLine + "#\n", {kZhang}, 0},
                      // a crash while the last mark was written: even with all its fields
                      // there, its mark may be cut short ("85" as "8")
                      DamageCase{"torn last line", kZhangLine + kLiLine.substr(0, kLiLine.size() - 1), {kZhang}, 1},
                      DamageCase{"torn in its first field", kZhangLine + "2024-05", {kZhang}, 1},
                      // a torn line ended by the next session, which then went on
                      DamageCase{"torn line ended later", kZhangLine.substr(0, 20) + "\n" + kLiLine, {kLi}, 1},
                      DamageCase{
                          "saved again with CR LF", "2024-05-06 09:15:02\t试卷分\tC3\t期中\t张三\t85\r\n", {kZhang}, 0},
                      DamageCase{"a field too few", "t\t试卷分\tC3\t期中\t张三\n" + kLiLine, {kLi}, 1},
                      DamageCase{"a field too many", "t\t试卷分\tC3\t期中\t张三\t85\tx\n", {}, 1},
                      DamageCase{"no row", "t\t试卷分\tC\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"row 0", "t\t试卷分\tC0\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"row first", "t\t试卷分\t3C\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"lower-case column", "t\t试卷分\tc3\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"beyond the grid", "t\t试卷分\tXFE1\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"more after the row", "t\t试卷分\tC3+\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"no name", "t\t试卷分\tC3\t期中\t\t85\n", {}, 1},
                      DamageCase{"no sheet", "t\t\tC3\t期中\t张三\t85\n", {}, 1},
                      DamageCase{"unknown escape", "t\t试卷分\tC3\t期中\t张\\x三\t85\n", {}, 1},
                      DamageCase{"a backslash at the end", "t\t试卷分\tC3\t期中\t张三\t85\\\n", {}, 1}));

TEST(VoiceJournal, NoFileIsNoJournal) {
  TempFolder folder;
  EXPECT_FALSE(readVoiceJournal(folder.file(".~tallowin-voice.班级.xlsx.journal")));
}

TEST(VoiceJournal, AJournalThatCannotBeReadIsAClearError) {
  TempFolder folder;
  try {
    readVoiceJournal(folder.path().string());  // a folder
    ADD_FAILURE() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("无法读取语音键盘记录"), std::string::npos) << error.what();
  }
}

TEST(VoiceJournal, TheWriterStartsTheFileWithItsHeadingAndAddsEachMark) {
  TempFolder folder;
  const std::string path = folder.file(".~tallowin-voice.班级.xlsx.journal");
  VoiceJournalWriter writer(path);
  writer.append(kZhang);
  EXPECT_EQ(readVoiceJournal(path)->entries, std::vector<VoiceJournalEntry>{kZhang});
  writer.append(kLi);
  const std::string text = readFile(path);
  EXPECT_EQ(text.rfind("# ", 0), 0U) << text;
  EXPECT_EQ(text.substr(text.find('\n') + 1), kZhangLine + kLiLine);
}

TEST(VoiceJournal, TheWriterAddsToAJournalLeftBefore) {
  TempFolder folder;
  const std::string path = folder.file("journal");
  { VoiceJournalWriter(path).append(kZhang); }
  VoiceJournalWriter(path).append(kLi);
  EXPECT_EQ(readVoiceJournal(path)->entries, (std::vector<VoiceJournalEntry>{kZhang, kLi}));
}

// A session killed in the middle of a line leaves it torn; the next one
// ends it first, so its own marks read whole.
TEST(VoiceJournal, TheWriterEndsATornLastLineBeforeItsOwn) {
  TempFolder folder;
  const std::string path = folder.file("journal");
  writeFile(path, "# heading\n" + kZhangLine + kLiLine.substr(0, 25));
  VoiceJournalWriter(path).append(kLi);
  const VoiceJournalContents read = *readVoiceJournal(path);
  EXPECT_EQ(read.entries, (std::vector<VoiceJournalEntry>{kZhang, kLi}));
  EXPECT_EQ(read.unreadableLines, 1);
}

// A full disk writes half a line and fails: the teacher is told, and once
// there is room again the next mark still reads whole.
TEST(VoiceJournal, AFailedAppendIsAnErrorAndTheNextOneReadsWhole) {
  TempFolder folder;
  const std::string path = folder.file("journal");
  auto fs = std::make_shared<FailingFileSystem>();
  VoiceJournalWriter writer(path, fs);
  writer.append(kZhang);
  fs->failEvery = "write";
  try {
    writer.append(kLi);
    ADD_FAILURE() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "无法写入语音键盘记录“journal”：磁盘空间不足");
  }
  fs->failEvery.clear();
  writer.append(kLi);
  const VoiceJournalContents read = *readVoiceJournal(path);
  EXPECT_EQ(read.entries, (std::vector<VoiceJournalEntry>{kZhang, kLi}));
  EXPECT_EQ(read.unreadableLines, 1);
}

TEST(VoiceJournal, AMarkThatCannotBeFlushedIsAnError) {
  TempFolder folder;
  auto fs = std::make_shared<FailingFileSystem>();
  fs->failEvery = "sync";
  VoiceJournalWriter writer(folder.file("journal"), fs);
  EXPECT_THROW(writer.append(kZhang), FileError);
}

TEST(VoiceJournal, AJournalInAFolderThatIsNotThereIsAClearError) {
  TempFolder folder;
  VoiceJournalWriter writer(folder.file("没有/journal"));
  try {
    writer.append(kZhang);
    ADD_FAILURE() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("文件夹不存在"), std::string::npos) << error.what();
  }
}

TEST(VoiceJournal, ReplacingKeepsOnlyTheEntriesGivenAndNoneRemovesIt) {
  TempFolder folder;
  const std::string path = folder.file("journal");
  VoiceJournalWriter(path).append(kZhang);
  replaceVoiceJournal(path, {kLi});
  EXPECT_EQ(readVoiceJournal(path)->entries, std::vector<VoiceJournalEntry>{kLi});
  EXPECT_EQ(folder.names(), std::vector<std::string>{"journal"});
  replaceVoiceJournal(path, {});
  EXPECT_TRUE(folder.names().empty());
  replaceVoiceJournal(path, {});  // nothing to remove
}

// A replacement that fails leaves the journal as it was, and no new file.
TEST(VoiceJournal, AFailedReplacementKeepsTheJournal) {
  TempFolder folder;
  const std::string path = folder.file("journal");
  VoiceJournalWriter(path).append(kZhang);
  for (const char* call : {"createNew", "write", "sync", "close", "rename"}) {
    auto fs = std::make_shared<FailingFileSystem>();
    fs->failEvery = call;
    EXPECT_THROW(replaceVoiceJournal(path, {kLi}, fs), FileError) << call;
    EXPECT_EQ(readVoiceJournal(path)->entries, std::vector<VoiceJournalEntry>{kZhang}) << call;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"journal"}) << call;
  }
  auto fs = std::make_shared<FailingFileSystem>();
  fs->failEvery = "remove";
  EXPECT_THROW(replaceVoiceJournal(path, {}, fs), FileError);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"journal"});
}

}  // namespace
}  // namespace tallowin::files
