// The quick-entry aids on the prepared workbook, driven as the teacher does:
// the menu's commands, then typing and selecting in the Raw Score sheet,
// with the workbook's macros running on every change and selection.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "entry/clsQuickInput.h"
#include "quick_class_workbook.h"
#include "workbook/Macros.h"

namespace tallowin::entrytest {
namespace {

using host::Variant;

const Variant kOn(1.0);
const Variant kOff{std::string()};

std::string selectionOf(host::Worksheet& sheet) {
  return host::Range(sheet, sheet.view().selection).Address(false, false);
}

class QuickAids : public ::testing::Test {
 protected:
  QuickClassWorkbook w;
  entry::clsQuickInput quick;
};

TEST_F(QuickAids, HideModeHidesEachRowOnceItsMarkIsTyped) {
  quick.HideStu();
  EXPECT_EQ(w.settings().Range(layout::kHideFlag).Value(), kOn);
  EXPECT_TRUE(w.raw().isActive());

  w.user.typeIn(w.raw(), {3, layout::scoreCol(1)}, "85");
  EXPECT_TRUE(w.raw().Rows(3).Hidden());
  EXPECT_FALSE(w.raw().Rows(4).Hidden());
  EXPECT_EQ(w.mark(3), Variant(85.0));
}

TEST_F(QuickAids, LeavingHideModeShowsEveryRowHoweverItWasHidden) {
  quick.HideStu();
  w.user.typeIn(w.raw(), {3, layout::scoreCol(1)}, "85");
  w.raw().Rows(20).Hidden(true);  // hidden by hand
  w.settings().Select();

  quick.unHideStu();
  EXPECT_EQ(w.settings().Range(layout::kHideFlag).Value(), kOff);
  EXPECT_TRUE(w.raw().isActive());
  EXPECT_FALSE(w.raw().Rows(3).Hidden());
  EXPECT_FALSE(w.raw().Rows(20).Hidden());

  w.user.typeIn(w.raw(), {4, layout::scoreCol(1)}, "70");  // the mode is off now
  EXPECT_FALSE(w.raw().Rows(4).Hidden());
}

TEST_F(QuickAids, LockingTheNameColumnFreezesAAndBOnlyAndGoesToTheFirstName) {
  w.settings().Select();
  quick.LockNameCol();
  EXPECT_TRUE(w.raw().isActive());
  ASSERT_TRUE(w.raw().view().frozenAt.has_value());
  EXPECT_EQ(*w.raw().view().frozenAt, (engine::CellPos{1, 3}));  // columns A and B, no rows
  EXPECT_EQ(selectionOf(w.raw()), "B3");

  w.settings().Select();
  quick.unLockNameCol();
  EXPECT_TRUE(w.raw().isActive());
  EXPECT_FALSE(w.app.ActiveWindow().FreezePanes());
}

TEST_F(QuickAids, HighlightFlagIsWrittenWhileTheSettingsSheetStaysProtected) {
  ASSERT_TRUE(w.settings().ProtectContents());
  quick.LightRow();
  EXPECT_EQ(w.settings().Range(layout::kHighlightFlag).Value(), kOn);
  quick.unLightRow();
  EXPECT_EQ(w.settings().Range(layout::kHighlightFlag).Value(), kOff);
  EXPECT_TRUE(w.settings().ProtectContents());
}

struct SelectionCase {
  const char* selected;
  bool highlight;
  const char* selection;  // afterwards
  engine::CellPos active;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
  *out << c.selected << (c.highlight ? " highlighted" : " plain");
}

class RowHighlight : public QuickAids, public ::testing::WithParamInterface<SelectionCase> {};

// The hook runs from the workbook's selection macro, so its own selection
// enters it a second time; each case ends with one stable selection.
TEST_P(RowHighlight, SelectsTheActiveCellsRowTogetherWithTheCell) {
  const SelectionCase& c = GetParam();
  if (c.highlight) quick.LightRow();
  w.user.select(w.raw(), w.raw().Range(c.selected));
  EXPECT_EQ(selectionOf(w.raw()), c.selection);
  EXPECT_EQ(w.raw().view().activeCell, c.active);
}

INSTANTIATE_TEST_SUITE_P(QuickAids, RowHighlight,
                         ::testing::Values(SelectionCase{"C5", true, "5:5,C5", {5, 3}},
                                           SelectionCase{"AB7", true, "7:7,AB7", {7, 28}},
                                           SelectionCase{"A5", true, "A5", {5, 1}},  // column A: no highlight
                                           SelectionCase{"C1", true, "C1", {1, 3}},  // row 1: no highlight
                                           SelectionCase{"C5", false, "C5", {5, 3}}));

TEST_F(QuickAids, HighlightLeavesScreenUpdatingOn) {
  quick.LightRow();
  w.user.select(w.raw(), w.raw().Range("D6"));
  EXPECT_TRUE(w.app.ScreenUpdating());
}

TEST_F(QuickAids, MenuEntriesRunTheAids) {
  for (const char* onAction : {"HideStu_Click", "LightRow_Click"}) workbook::runMacro(w.book, onAction);
  EXPECT_EQ(w.settings().Range(layout::kHideFlag).Value(), kOn);
  EXPECT_EQ(w.settings().Range(layout::kHighlightFlag).Value(), kOn);
  EXPECT_TRUE(w.prompts->transcript().empty());  // no run-time error box
}

}  // namespace
}  // namespace tallowin::entrytest
