// The undo list over a host workbook: what a step takes back, and when it
// refuses to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/UndoList.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"

namespace {

namespace app = tallowin::app;
namespace host = tallowin::host;
namespace engine = tallowin::engine;

class UndoListTest : public ::testing::Test {
 protected:
  host::Application application{host::Settings(), host::Services{.prompts = std::make_shared<host::ScriptedPrompts>()}};
  host::RunningApplication running{application};
  host::Workbook& book = application.Workbooks().Add("班级.xlsx");
  host::Worksheet& raw = book.addSheet("试卷分");
  host::Worksheet& other = book.addSheet("设置");
  app::UndoList undo;

  void type(host::Worksheet& sheet, const std::string& cell, const std::string& text) {
    const engine::CellPos pos = sheet.Range(cell).topLeft();
    undo.record(sheet, {engine::Area::cell(pos)}, [&] { host::UserActions(application).typeIn(sheet, pos, text); });
  }
  std::string shown(const std::string& cell) { return raw.Range(cell).FormulaR1C1(); }
};

TEST_F(UndoListTest, AFormulaAndItsFormatComeBackAsTheyWere) {
  raw.Range("C3").Formula("=A1*2");
  raw.Range("C3").NumberFormat("0.0");
  // As a paste brings a value with its format.
  undo.record(raw, {engine::Area::cell({3, 3})}, [&] {
    raw.Range("C3").Value(0.5);
    raw.Range("C3").NumberFormat("0%");
  });
  ASSERT_TRUE(undo.undo(book));
  EXPECT_TRUE(raw.Range("C3").HasFormula());
  EXPECT_EQ(raw.Range("C3").Formula(), "=A1*2");
  EXPECT_EQ(raw.Range("C3").NumberFormat(), "0.0");
  ASSERT_TRUE(undo.redo(book));
  EXPECT_EQ(raw.Range("C3").Value().asNumber(), 0.5);
}

TEST_F(UndoListTest, AWholeColumnClearedIsRememberedAsFarAsTheSheetIsUsed) {
  for (int r = 3; r <= 5; ++r) raw.Cells(r, 3).Value(80 + r);
  raw.Range("B900").Value("张三");
  undo.record(raw, {engine::Area::columns(3, 3)}, [&] { raw.Columns(3).ClearContents(); });
  ASSERT_TRUE(undo.canUndo());
  ASSERT_TRUE(undo.undo(book));
  EXPECT_EQ(shown("C3") + shown("C4") + shown("C5"), "838485");
  // The undone cells are shown selected, on their own sheet.
  other.Activate();
  ASSERT_TRUE(undo.redo(book));
  EXPECT_TRUE(raw.isActive());
  EXPECT_TRUE(raw.Range("C4").Value().isEmpty());
}

TEST_F(UndoListTest, AStepWhoseCellsChangedSinceOrWhoseSheetIsGoneIsNotUndone) {
  struct Case {
    const char* what;
    std::function<void()> since;
  };
  const Case cases[] = {
      {"a macro wrote the cell", [&] { raw.Range("C3").Value(90); }},
      {"the sheet was renamed", [&] { raw.Name("我的表"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    undo.clear();
    raw.Name("试卷分");
    raw.Range("C3").ClearContents();
    type(raw, "C4", "1");
    type(raw, "C3", "85");
    c.since();
    EXPECT_FALSE(undo.undo(book));
    EXPECT_FALSE(undo.canUndo());  // nor the entries before it
    EXPECT_NE(shown("C3"), "");
  }
}

TEST_F(UndoListTest, AnEntryThatChangedNothingIsNoStep) {
  raw.Range("C3").Value(85);
  type(raw, "C3", "85");
  EXPECT_FALSE(undo.canUndo());
}

}  // namespace
