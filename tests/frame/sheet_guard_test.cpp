// The sheet guard: a required sheet renamed gets its name back; a required
// sheet deleted closes the workbook without saving.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "class_book.h"
#include "frame/SheetRef.h"
#include "frame/clsBanReName.h"
#include "host/Host.h"
#include "host/UserActions.h"
#include "support/host_errors.h"

namespace tallowin::frame {
namespace {

// Records every save, so a test can tell that nothing was saved.
class RecordingFiles : public host::WorkbookFiles {
 public:
  void read(const std::string& path, host::Workbook& into) override {
    (void)path;
    (void)into;
  }
  void write(host::Workbook& book, const std::string& path) override {
    (void)book;
    written.push_back(path);
  }
  std::vector<std::string> written;
};

class SheetGuard : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
  frametest::ClassBook fixture{"11.0", files};
  host::Application& app = fixture.app;
  host::Workbook& book = fixture.book;
  host::UserActions user{app};

  void SetUp() override {
    book.setPath("班级.xlsx");
    book.Saved(true);
  }
  const std::vector<host::PromptRecord>& transcript() { return fixture.prompts->transcript(); }
  // Renames a sheet from its tab and calls the guard as the workbook does.
  host::Worksheet& renameAndGuard(std::string_view from, std::string_view to) {
    host::Worksheet& sheet = fixture.sheet(from);
    user.renameSheet(sheet, to);
    clsBanReName().BanReName(SheetRef(sheet), std::string(from));
    return sheet;
  }
};

TEST_F(SheetGuard, GivesARequiredSheetItsNameBack) {
  for (std::string_view name : layout::kSheets) {
    host::Worksheet& sheet = renameAndGuard(name, "我的表");
    EXPECT_EQ(sheet.Name(), name);
  }
  EXPECT_TRUE(transcript().empty());
  EXPECT_EQ(app.Workbooks().Count(), 1);
}

TEST_F(SheetGuard, LeavesTheTeachersOwnSheetsAlone) {
  book.addSheet("草稿");
  host::Worksheet& sheet = renameAndGuard("草稿", "草稿二");
  EXPECT_EQ(sheet.Name(), "草稿二");

  // Deleted, it does not close the workbook either.
  const SheetRef deleted(fixture.sheet("草稿二"));
  user.deleteSheet(fixture.sheet("草稿二"));
  clsBanReName().BanReName(deleted, "草稿二");
  EXPECT_TRUE(transcript().empty());
  EXPECT_EQ(app.Workbooks().Count(), 1);
}

// The name is looked for inside the list: a part of a required name counts.
TEST_F(SheetGuard, CountsAPartOfARequiredNameAsRequired) {
  book.addSheet("试卷");
  EXPECT_EQ(renameAndGuard("试卷", "旧试卷").Name(), "试卷");
  book.addSheet("名次");
  EXPECT_EQ(renameAndGuard("名次", "排名").Name(), "名次");
}

TEST_F(SheetGuard, DoesNothingWhenTheNameIsUnchanged) {
  clsBanReName().BanReName(SheetRef(fixture.sheet("折算分")), "折算分");
  EXPECT_TRUE(book.Saved());  // a rename, even to the same name, would count as a change
  EXPECT_TRUE(transcript().empty());
}

TEST_F(SheetGuard, ClosesTheWorkbookWithoutSavingWhenARequiredSheetIsDeleted) {
  const SheetRef converted(fixture.sheet("折算分"));
  user.deleteSheet(fixture.sheet("折算分"));
  ASSERT_FALSE(book.Saved());

  clsBanReName().BanReName(converted, "折算分");

  ASSERT_EQ(transcript().size(), 1u);  // no question about saving follows
  EXPECT_EQ(transcript()[0].prompt, "你删除了程序运行所必需的工作表，程序将立即退出。");
  EXPECT_EQ(transcript()[0].title, "严重错误");
  EXPECT_EQ(transcript()[0].flags, 0);
  EXPECT_EQ(app.Workbooks().Count(), 0);
  EXPECT_TRUE(files->written.empty());
}

// A new sheet under the old name is not the deleted sheet.
TEST_F(SheetGuard, ADeletedSheetStaysDeletedWhenAnotherTakesItsName) {
  const SheetRef report(fixture.sheet("报表"));
  user.deleteSheet(fixture.sheet("报表"));
  book.addSheet("报表");
  clsBanReName().BanReName(report, "报表");
  ASSERT_EQ(transcript().size(), 1u);
  EXPECT_EQ(app.Workbooks().Count(), 0);
}

// The host refuses the rename back because another sheet took the name:
// the guard leaves it and says nothing.
TEST_F(SheetGuard, ShowsNothingWhenTheHostRefusesTheRenameBack) {
  host::Worksheet& renamed = fixture.sheet("折算分");
  user.renameSheet(renamed, "折算");
  book.addSheet("折算分");
  clsBanReName().BanReName(SheetRef(renamed), "折算分");
  EXPECT_EQ(renamed.Name(), "折算");
  EXPECT_TRUE(transcript().empty());
  EXPECT_EQ(app.Workbooks().Count(), 1);
}

// The old name is part of the pattern: wildcards in it take effect, and a
// name that makes no pattern, or a name the host refuses, ends the guard
// without a word.
TEST_F(SheetGuard, SurvivesOldNamesThatAreNoPlainText) {
  host::Worksheet& sheet = fixture.sheet("成长图");
  const std::vector<std::string> oldNames = {"[", "成长[图", "[z-a]", "", "*", "成?图", std::string(40000, '*')};
  for (const std::string& oldName : oldNames) {
    clsBanReName().BanReName(SheetRef(sheet), oldName);
    EXPECT_EQ(sheet.Name(), "成长图");
  }
  EXPECT_TRUE(transcript().empty());
  EXPECT_EQ(app.Workbooks().Count(), 1);
}

TEST_F(SheetGuard, IgnoresAReferenceToNoSheet) {
  clsBanReName().BanReName(SheetRef(), "折算分");
  EXPECT_TRUE(transcript().empty());
  EXPECT_EQ(app.Workbooks().Count(), 1);
}

TEST(SheetGuardWithoutHost, NeedsARunningApplication) {
  EXPECT_EQ(host::errorNumber([] { clsBanReName().BanReName(SheetRef(), "折算分"); }), 429);
}

// ---- the sheet reference ----

TEST(SheetReference, FollowsItsSheetUntilTheSheetIsGone) {
  frametest::ClassBook fixture;
  host::Worksheet& sheet = fixture.sheet("标准分");
  const SheetRef ref(sheet);
  EXPECT_EQ(&ref.get(), &sheet);
  sheet.Name("标准");
  EXPECT_EQ(ref->Name(), "标准");

  sheet.Delete();
  fixture.book.addSheet("标准");
  EXPECT_FALSE(ref.exists());
  EXPECT_EQ(host::errorNumber([&] { ref.get(); }), host::kObjectRequired);
}

TEST(SheetReference, IsGoneWithItsWorkbook) {
  frametest::ClassBook fixture;
  host::Workbook& other = fixture.app.Workbooks().Add("另一个.xlsx");
  const SheetRef ref(other.addSheet("Sheet1"));
  other.Close(false);
  EXPECT_FALSE(ref.exists());
  EXPECT_EQ(host::errorNumber([&] { ref.get(); }), host::kObjectRequired);
}

TEST(SheetReference, ToNoSheetIsNothing) {
  const SheetRef nothing;
  EXPECT_FALSE(nothing.exists());
  EXPECT_EQ(host::errorNumber([&] { nothing.get(); }), host::kObjectNotSet);
}

}  // namespace
}  // namespace tallowin::frame
