// Sheets, cell contents, formats, copying and filling.
#include <gtest/gtest.h>

#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

const char* const kSheetNames[] = {"设置", "试卷分", "折算分", "标准分", "学科名次", "整体统计", "成长图", "报表"};

TEST(Sheets, TabOrderNamesAndLookup) {
  Workbook book;
  for (const char* name : kSheetNames) book.addSheet(name);
  ASSERT_EQ(book.sheetCount(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(book.sheet(i).name(), kSheetNames[i]);
  EXPECT_EQ(book.findSheet("成长图"), &book.sheet(6));
  EXPECT_EQ(book.findSheet("nosuch"), nullptr);
  EXPECT_THROW(book.sheet(8), EngineError);
  EXPECT_THROW(book.sheetNamed("nosuch"), EngineError);

  Sheet& english = book.addSheet("Marks");
  EXPECT_EQ(book.findSheet("MARKS"), &english);
  EXPECT_THROW(book.addSheet("marks"), EngineError);

  book.moveSheet(english, 0);
  EXPECT_EQ(book.indexOf(english), 0u);
  EXPECT_EQ(book.sheet(1).name(), "设置");
}

TEST(Sheets, NamesTheSpreadsheetRefuses) {
  Workbook book;
  for (std::string name : {std::string(), std::string("a:b"), std::string("a/b"), std::string("a?"), std::string("[x]"),
                           std::string("'quoted"), std::string(32, 'x')}) {
    EXPECT_THROW(book.addSheet(name), EngineError) << name;
  }
  EXPECT_NO_THROW(book.addSheet(std::string(31, 'x')));
  EXPECT_NO_THROW(book.addSheet("三十一个字符以内的中文名称也可以"));
}

TEST(Sheets, RenameAndDelete) {
  Workbook book;
  Sheet& a = book.addSheet("试卷分");
  Sheet& b = book.addSheet("报表");
  EXPECT_THROW(book.renameSheet(b, "试卷分"), EngineError);
  book.renameSheet(b, "Report");
  EXPECT_EQ(b.name(), "Report");
  book.renameSheet(b, "REPORT");  // a change of case of its own name is allowed
  EXPECT_EQ(b.name(), "REPORT");
  book.deleteSheet(b);
  EXPECT_EQ(book.sheetCount(), 1u);
  EXPECT_THROW(book.deleteSheet(a), EngineError);  // the last sheet stays
}

class Cells : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("试卷分");
};

TEST_F(Cells, ValuesOfEveryKind) {
  sheet.setValue({3, 3}, Value(95.5));
  sheet.setValue({3, 2}, Value("张三"));
  sheet.setValue({3, 4}, Value(true));
  sheet.setValue({3, 5}, Value(ErrorCode::NA));
  EXPECT_EQ(sheet.value({3, 3}), Value(95.5));
  EXPECT_EQ(sheet.value({3, 2}), Value("张三"));
  EXPECT_EQ(sheet.value({3, 4}), Value(true));
  EXPECT_EQ(sheet.value({3, 5}), Value(ErrorCode::NA));
  EXPECT_EQ(sheet.value({3, 6}), Value());
  EXPECT_EQ(sheet.value({3, 6}), Value(""));  // an empty cell equals the empty text
  EXPECT_NE(Value(0.0), Value());
  EXPECT_NE(Value("1"), Value(1.0));
}

TEST_F(Cells, OutOfGridIsRefused) {
  for (CellPos pos : {CellPos{0, 1}, CellPos{1, 0}, CellPos{kMaxRows + 1, 1}, CellPos{1, kMaxCols + 1}}) {
    EXPECT_THROW(sheet.setValue(pos, Value(1.0)), EngineError);
    EXPECT_THROW(sheet.value(pos), EngineError);
  }
  EXPECT_NO_THROW(sheet.setValue({kMaxRows, kMaxCols}, Value(1.0)));
  EXPECT_THROW(sheet.clearContents(Area{5, 1, 4, 1}), EngineError);
}

TEST_F(Cells, BadFormulaLeavesTheCellAsItWas) {
  sheet.setValue({1, 1}, Value(7.0));
  EXPECT_THROW(sheet.setFormula({1, 1}, "=SUM(", Notation::A1), EngineError);
  EXPECT_EQ(sheet.value({1, 1}), Value(7.0));
  EXPECT_FALSE(sheet.hasFormula({1, 1}));
}

TEST_F(Cells, FormulaTextInBothNotations) {
  sheet.setFormula({5, 4}, "=R[-1]C[-1]*2", Notation::R1C1);
  EXPECT_EQ(sheet.formulaText({5, 4}, Notation::A1), "=C4*2");
  EXPECT_EQ(sheet.formulaText({5, 4}, Notation::R1C1), "=R[-1]C[-1]*2");
  EXPECT_EQ(sheet.formulaText({5, 5}, Notation::A1), std::nullopt);
}

TEST_F(Cells, ClearContentsKeepsFormatsClearAllDoesNot) {
  sheet.setValue({3, 3}, Value(1.0));
  sheet.applyFormat(Area{3, 3, 3, 3}, [](CellFormat& f) { f.font.bold = true; });
  sheet.clearContents(Area{3, 1, 999, 256});
  EXPECT_EQ(sheet.value({3, 3}), Value());
  EXPECT_TRUE(sheet.formatAt({3, 3}).font.bold);
  sheet.clearAll(Area{3, 1, 999, 256});
  EXPECT_FALSE(sheet.formatAt({3, 3}).font.bold);
  EXPECT_EQ(sheet.usedArea(), std::nullopt);
}

TEST_F(Cells, ClearingHugeAreasCostsOnlyTheCellsInUse) {
  for (int r = 3; r <= 999; ++r) sheet.setValue({r, 3}, Value(1.0 * r));
  sheet.clearContents(Area{1, 1, kMaxRows, kMaxCols});  // every cell of the sheet
  EXPECT_EQ(sheet.store().size(), 0u);
  sheet.setValue({5, 5}, Value(1.0));
  sheet.clearAll(Area::rows(1, kMaxRows));
  EXPECT_EQ(sheet.usedArea(), std::nullopt);
}

TEST_F(Cells, FormatsOfCellsRowsAndColumns) {
  sheet.applyFormat(Area::columns(3, 3), [](CellFormat& f) { f.numberFormat = "0.0"; });
  EXPECT_EQ(sheet.formatAt({500000, 3}).numberFormat, "0.0");
  EXPECT_EQ(sheet.formatAt({1, 4}).numberFormat, "General");
  // A value written into a formatted column takes the column's format.
  sheet.setValue({7, 3}, Value(1.0));
  EXPECT_EQ(sheet.formatAt({7, 3}).numberFormat, "0.0");
  sheet.applyFormat(Area::rows(2, 2), [](CellFormat& f) { f.locked = false; });
  EXPECT_FALSE(sheet.formatAt({2, 9000}).locked);
  EXPECT_TRUE(sheet.formatAt({3, 9000}).locked);  // locked by default
  sheet.applyFormat(Area{5, 1, 6, 2}, [](CellFormat& f) {
    f.border(Edge::Bottom) = Border{LineStyle::Continuous, BorderWeight::Hairline, 1};
    f.horizontal = HorizontalAlignment::CenterAcrossSelection;
  });
  EXPECT_EQ(sheet.formatAt({6, 2}).border(Edge::Bottom).weight, BorderWeight::Hairline);
  EXPECT_EQ(sheet.formatAt({6, 2}).horizontal, HorizontalAlignment::CenterAcrossSelection);
  // Equal formats are stored once.
  EXPECT_EQ(sheet.styleAt({5, 1}), sheet.styleAt({6, 2}));
  EXPECT_THROW(sheet.applyFormat(Area{1, 1, 100000, 100}, [](CellFormat&) {}), EngineError);
}

TEST_F(Cells, ACellKeepsTheDefaultFormatInAFormattedRow) {
  sheet.applyFormat(Area::rows(5, 5), [](CellFormat& f) { f.font.bold = true; });
  sheet.applyFormat(Area{5, 2, 5, 2}, [](CellFormat& f) { f.font.bold = false; });
  EXPECT_FALSE(sheet.formatAt({5, 2}).font.bold);
  EXPECT_TRUE(sheet.formatAt({5, 3}).font.bold);
  sheet.setValue({5, 2}, Value(1.0));
  sheet.clearContents(Area{5, 2, 5, 2});
  EXPECT_FALSE(sheet.formatAt({5, 2}).font.bold);
}

TEST_F(Cells, RowsAndColumns) {
  EXPECT_DOUBLE_EQ(sheet.columnWidth(3), 8.43);
  sheet.setColumnWidth(3, 5, 12.5);
  EXPECT_DOUBLE_EQ(sheet.columnWidth(4), 12.5);
  sheet.setRowHeight(11, 13, 20.0);
  EXPECT_DOUBLE_EQ(sheet.rowHeight(12), 20.0);
  sheet.setRowsHidden(3, 42, true);
  EXPECT_TRUE(sheet.isRowHidden(40));
  EXPECT_FALSE(sheet.isRowHidden(43));
  sheet.setRowsHidden(1, kMaxRows, false);  // showing every row is cheap
  EXPECT_FALSE(sheet.isRowHidden(40));
  EXPECT_THROW(sheet.setColumnWidth(3, 3, 300.0), EngineError);
  EXPECT_THROW(sheet.setRowHeight(0, 1, 10.0), EngineError);
}

TEST_F(Cells, PasteValuesFreezesFormulasInPlace) {
  for (int r = 3; r <= 6; ++r) sheet.setValue({r, 3}, Value(r * 1.5));
  sheet.setFormula({3, 4}, "=RC[-1]*2", Notation::R1C1);
  book.fillDown(sheet, Area{3, 4, 6, 4});
  sheet.applyFormat(Area{3, 4, 6, 4}, [](CellFormat& f) { f.font.italic = true; });
  book.pasteValues(sheet, Area{3, 4, 6, 4}, sheet, {3, 4});
  for (int r = 3; r <= 6; ++r) {
    EXPECT_FALSE(sheet.hasFormula({r, 4}));
    EXPECT_EQ(sheet.value({r, 4}), Value(r * 3.0));
    EXPECT_TRUE(sheet.formatAt({r, 4}).font.italic);  // formats stay
  }
}

TEST_F(Cells, PasteValuesElsewhereOverwritesWithBlanks) {
  Sheet& report = book.addSheet("报表");
  sheet.setValue({1, 1}, Value("a"));
  sheet.setValue({3, 1}, Value("c"));
  report.setValue({2, 2}, Value("old"));
  report.setFormula({3, 2}, "=1", Notation::A1);
  book.pasteValues(sheet, Area{1, 1, 3, 1}, report, {1, 2});
  EXPECT_EQ(report.value({1, 2}), Value("a"));
  EXPECT_EQ(report.value({2, 2}), Value());
  EXPECT_EQ(report.value({3, 2}), Value("c"));
  EXPECT_THROW(book.pasteValues(sheet, Area{1, 1, 3, 1}, report, {kMaxRows, 1}), EngineError);
}

TEST_F(Cells, FillDownSharesOneTree) {
  sheet.setFormula({3, 4}, "=RANK(RC[-1],R3C[-1]:R999C[-1])", Notation::R1C1);
  sheet.applyFormat(Area{3, 4, 3, 4}, [](CellFormat& f) { f.numberFormat = "0"; });
  book.fillDown(sheet, Area{3, 4, 999, 4});
  EXPECT_EQ(sheet.formula({999, 4}), sheet.formula({3, 4}));
  EXPECT_EQ(sheet.formulaText({999, 4}, Notation::A1), "=RANK(C999,C$3:C$999)");
  EXPECT_EQ(sheet.formatAt({500, 4}).numberFormat, "0");
  // Filling an empty top cell clears the cells below.
  sheet.setValue({10, 6}, Value(5.0));
  book.fillDown(sheet, Area{9, 6, 10, 6});
  EXPECT_EQ(sheet.value({10, 6}), Value());
}

}  // namespace
}  // namespace tallowin::engine
