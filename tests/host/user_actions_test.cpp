// Typing, selecting and renaming as a person does, through the host's rules.
#include <gtest/gtest.h>

#include "host/Application.h"
#include "host/Error.h"
#include "host/Format.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "host/Validation.h"

namespace tallowin::host {
namespace {

class Recorder : public WorkbookEvents {
 public:
  std::vector<std::string> seen;
  void SheetChange(Worksheet& sheet, const Range& target) override {
    seen.push_back("change " + sheet.Name() + "!" + target.Address(false, false));
  }
  void SheetSelectionChange(Worksheet& sheet, const Range& target) override {
    seen.push_back("select " + sheet.Name() + "!" + target.Address(false, false));
  }
  void SheetRenamed(Worksheet& sheet, const std::string& oldName) override {
    seen.push_back("renamed " + oldName + " to " + sheet.Name());
  }
  void SheetDeleted(const std::string& name) override { seen.push_back("deleted " + name); }
};

class Typing : public ::testing::Test {
 protected:
  std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
  Application app{Settings(), Services{.prompts = prompts}};
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& settings = book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");
  std::shared_ptr<Recorder> events = std::make_shared<Recorder>();
  UserActions user{app};

  void SetUp() override {
    book.setEvents(events);
    raw.Select();
    raw.Range("C3:C42").Validation().Add({.Type = xlValidateDecimal,
                                          .AlertStyle = xlValidAlertWarning,
                                          .Operator = xlBetween,
                                          .Formula1 = "0",
                                          .Formula2 = "150"});
    raw.Range("C3:C42").Validation().ErrorTitle("成绩无效");
    raw.Range("C3:C42").Validation().ErrorMessage("你输入的成绩，已经超出了你设定的有效范围【0 - 150】。请校正。");
  }
};

TEST_F(Typing, StoresTheEntryAndRaisesTheChange) {
  EXPECT_EQ(user.typeIn(raw, {3, 3}, "95"), TypedResult::Stored);
  EXPECT_EQ(raw.Range("C3").Value(), Variant(95.0));
  EXPECT_EQ(events->seen, (std::vector<std::string>{"select 试卷分!C3", "change 试卷分!C3"}));
  user.typeIn(raw, {3, 4}, "=C3*2");
  EXPECT_EQ(raw.Range("D3").Value(), Variant(190.0));
  user.typeIn(raw, {3, 5}, "=RC[-2]+1", engine::Notation::R1C1);
  EXPECT_EQ(raw.Range("E3").Value(), Variant(96.0));
}

// The typed value is stored through the same writes as code uses, which
// raise the change themselves: typing must not add a second one.
TEST_F(Typing, EachTypedEntryRaisesTheChangeOnce) {
  struct Case {
    const char* typed;
    engine::Notation notation;
  };
  const std::vector<Case> cases{{"95", engine::Notation::A1},
                                {"=C3*2", engine::Notation::A1},
                                {"=RC[-2]+1", engine::Notation::R1C1},
                                {"张三", engine::Notation::A1},
                                {"", engine::Notation::A1}};
  user.select(raw, raw.Range("D3"));  // typing there selects nothing new
  for (const Case& c : cases) {
    events->seen.clear();
    user.typeIn(raw, {3, 4}, c.typed, c.notation);
    EXPECT_EQ(events->seen, std::vector<std::string>{"change 试卷分!D3"}) << c.typed;
  }
}

TEST_F(Typing, AWarningRuleAsksAndKeepsTheEntryOnYes) {
  prompts->add(ScriptedAnswer::pressing(vbYes));
  EXPECT_EQ(user.typeIn(raw, {4, 3}, "160"), TypedResult::Stored);
  EXPECT_EQ(raw.Range("C4").Value(), Variant(160.0));
  ASSERT_EQ(prompts->transcript().size(), 1u);
  EXPECT_EQ(prompts->transcript()[0].title, "成绩无效");
  EXPECT_EQ(prompts->transcript()[0].flags, vbYesNoCancel + vbExclamation);
  EXPECT_NE(prompts->transcript()[0].prompt.find("【0 - 150】"), std::string::npos);

  prompts->add(ScriptedAnswer::pressing(vbNo));
  EXPECT_EQ(user.typeIn(raw, {5, 3}, "170"), TypedResult::Declined);
  EXPECT_EQ(raw.Range("C5").Value(), Variant());
  EXPECT_EQ(events->seen.back(), "select 试卷分!C5");  // no change event for a declined entry

  EXPECT_EQ(user.typeIn(raw, {6, 3}, ""), TypedResult::Stored);  // a blank passes
  EXPECT_EQ(prompts->transcript().size(), 2u);
}

TEST_F(Typing, ALockedCellOfAProtectedSheetIsRefused) {
  settings.Range("B5").Locked(false);
  settings.Protect({.Password = "pw"});
  try {
    user.typeIn(settings, {2, 2}, "40");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kRefused);
    EXPECT_NE(std::string(e.what()).find("受保护"), std::string::npos);
  }
  EXPECT_EQ(settings.Range("B2").Value(), Variant());
  EXPECT_EQ(user.typeIn(settings, {5, 2}, "初一（3）班"), TypedResult::Stored);
  EXPECT_EQ(&app.ActiveSheet(), &settings);
}

TEST_F(Typing, RenamingAndDeletingFromTheTabs) {
  user.renameSheet(raw, "试卷分1");
  user.deleteSheet(raw);
  EXPECT_EQ(events->seen.back(), "deleted 试卷分1");
  EXPECT_EQ(events->seen[events->seen.size() - 2], "renamed 试卷分 to 试卷分1");
  EXPECT_EQ(book.Worksheets().Count(), 1);
}

TEST_F(Typing, AnExtendedSelectionKeepsTheCellItStartedFrom) {
  settings.Select();
  user.select(raw, {engine::Area{3, 2, 5, 4}}, {5, 4});
  EXPECT_EQ(&app.ActiveSheet(), &raw);
  EXPECT_EQ(app.ActiveCell().Address(false, false), "D5");
  EXPECT_EQ(app.Selection().range().Address(false, false), "B3:D5");
  EXPECT_EQ(events->seen, (std::vector<std::string>{"select 试卷分!B3:D5"}));
}

TEST_F(Typing, DeleteClearsContentsKeepsFormatsAndRaisesOneChange) {
  raw.Range("B3:C4").Value(7);
  raw.Range("C4").Font().Bold(true);
  events->seen.clear();  // the writes above raised their own
  user.clearContents(raw, raw.Range("B3:C4"));
  EXPECT_EQ(raw.Range("B3").Value(), Variant());
  EXPECT_EQ(raw.Range("C4").Value(), Variant());
  EXPECT_TRUE(raw.Range("C4").Font().Bold());
  EXPECT_EQ(events->seen, (std::vector<std::string>{"change 试卷分!B3:C4"}));
}

TEST_F(Typing, DeleteOnALockedCellClearsNothing) {
  settings.Range("B2:B3").Value(5);
  settings.Range("B3").Locked(false);
  settings.Protect({.Password = "pw"});
  events->seen.clear();
  EXPECT_THROW(user.clearContents(settings, settings.Range("B2:B3")), Error);
  EXPECT_EQ(settings.Range("B3").Value(), Variant(5.0));
  for (const std::string& seen : events->seen) EXPECT_NE(seen.rfind("change", 0), 0u) << seen;
}

TEST_F(Typing, PasteFillsFromTheActiveCellSelectsWhatWasPastedAndRaisesOneChange) {
  raw.Range("B3:C4").Value(8);
  raw.Range("C4").Formula("=B4*2");
  raw.Range("B3:C4").Copy();
  raw.Range("E7").Select();
  events->seen.clear();
  user.paste(raw);
  EXPECT_EQ(raw.Range("E7").Value(), Variant(8.0));
  EXPECT_EQ(raw.Range("F8").Value(), Variant(16.0));  // the formula moved with its cell
  EXPECT_EQ(app.Selection().range().Address(false, false), "E7:F8");
  EXPECT_EQ(app.ActiveCell().Address(false, false), "E7");
  EXPECT_EQ(events->seen, (std::vector<std::string>{"change 试卷分!E7:F8", "select 试卷分!E7:F8"}));
}

TEST_F(Typing, PasteWithNothingCopiedOrOntoALockedCellIsRefused) {
  EXPECT_THROW(user.paste(raw), Error);
  raw.Range("A1").Value(3);
  raw.Range("A1").Copy();
  settings.Range("B3").Locked(false);
  settings.Select();
  settings.Protect({.Password = "pw"});
  settings.Range("B2").Select();
  EXPECT_THROW(user.paste(settings), Error);
  EXPECT_EQ(settings.Range("B2").Value(), Variant());
}

}  // namespace
}  // namespace tallowin::host
