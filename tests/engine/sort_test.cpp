// Sorting the rows of a block: the spreadsheet's order of kinds, blanks,
// stability, headers, case, pinyin, and which cells move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/Sort.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

const Value kBlank;
const Value kNA(ErrorCode::NA);
const Value kDiv0(ErrorCode::Div0);

// Writes the keys into column A from row 1 and a tag in column B naming each
// row's first place ("r1", "r2", …), so a test sees where the rows went.
void putKeys(Sheet& sheet, const std::vector<Value>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto row = static_cast<std::int32_t>(i + 1);
    if (!keys[i].isEmpty()) sheet.setValue({row, 1}, keys[i]);
    sheet.setValue({row, 2}, Value("r" + std::to_string(row)));
  }
}

std::vector<Value> column(const Sheet& sheet, std::int32_t col, std::int32_t top, std::int32_t bottom) {
  std::vector<Value> values;
  for (std::int32_t row = top; row <= bottom; ++row) values.push_back(sheet.value({row, col}));
  return values;
}

std::vector<std::string> tags(const Sheet& sheet, std::int32_t top, std::int32_t bottom) {
  std::vector<std::string> out;
  for (const Value& v : column(sheet, 2, top, bottom)) out.push_back(v.isText() ? v.asText() : describe(v));
  return out;
}

std::string show(const std::vector<Value>& values) {
  std::string out;
  for (const Value& v : values) out += describe(v) + " ";
  return out;
}

class Sorting : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");

  std::vector<Value> column(std::int32_t col, std::int32_t top, std::int32_t bottom) const {
    return engine::column(sheet, col, top, bottom);
  }
};

TEST_F(Sorting, OrderOfKindsAndBlanks) {
  // Numbers by value, then texts, then FALSE, TRUE, then errors (all equal,
  // so they keep their order); blanks last in both directions.
  const std::vector<Value> keys{Value(true), Value("b"),   Value(3.0),  kBlank, kNA,
                                Value("a"),  Value(false), Value(-1.0), kDiv0,  Value(10.0)};
  struct Case {
    bool descending;
    std::vector<Value> expected;
    std::vector<std::string> expectedTags;
  };
  const std::vector<Case> cases{
      {false,
       {Value(-1.0), Value(3.0), Value(10.0), Value("a"), Value("b"), Value(false), Value(true), kNA, kDiv0, kBlank},
       {"r8", "r3", "r10", "r6", "r2", "r7", "r1", "r5", "r9", "r4"}},
      {true,
       {kNA, kDiv0, Value(true), Value(false), Value("b"), Value("a"), Value(10.0), Value(3.0), Value(-1.0), kBlank},
       {"r5", "r9", "r1", "r7", "r2", "r6", "r10", "r3", "r8", "r4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descending ? "descending" : "ascending");
    Workbook fresh;
    Sheet& s = fresh.addSheet("成绩");
    putKeys(s, keys);
    sortRows(fresh, s, Area{1, 1, 10, 2}, SortOptions{.keyColumn = 1, .descending = c.descending});
    EXPECT_EQ(engine::column(s, 1, 1, 10), c.expected) << show(engine::column(s, 1, 1, 10));
    EXPECT_EQ(tags(s, 1, 10), c.expectedTags);
  }
}

TEST_F(Sorting, EqualKeysKeepTheirOrderInBothDirections) {
  const std::vector<Value> keys{Value(2.0), Value(1.0), Value(2.0), kBlank, Value(1.0), kBlank, Value("x"), Value("X")};
  struct Case {
    bool descending;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {false, {"r2", "r5", "r1", "r3", "r7", "r8", "r4", "r6"}},
      {true, {"r7", "r8", "r1", "r3", "r2", "r5", "r4", "r6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descending ? "descending" : "ascending");
    Workbook fresh;
    Sheet& s = fresh.addSheet("成绩");
    putKeys(s, keys);
    sortRows(fresh, s, Area{1, 1, 8, 2}, SortOptions{.keyColumn = 1, .descending = c.descending});
    EXPECT_EQ(tags(s, 1, 8), c.expected);
  }
}

TEST_F(Sorting, CaselessAndCaseSensitive) {
  struct Case {
    bool caseSensitive;
    bool descending;
    std::vector<Value> expected;
  };
  // Caseless, "Apple" and "apple" are equal and keep their order; with case,
  // lowercase comes first, as in the spreadsheet.
  const std::vector<Case> cases{
      {false, false, {Value("Apple"), Value("apple"), Value("banana")}},
      {false, true, {Value("banana"), Value("Apple"), Value("apple")}},
      {true, false, {Value("apple"), Value("Apple"), Value("banana")}},
      {true, true, {Value("banana"), Value("Apple"), Value("apple")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case sensitive " << c.caseSensitive << ", descending " << c.descending);
    Workbook fresh;
    Sheet& s = fresh.addSheet("成绩");
    s.setValue({1, 1}, Value("Apple"));
    s.setValue({2, 1}, Value("banana"));
    s.setValue({3, 1}, Value("apple"));
    sortRows(fresh, s, Area{1, 1, 3, 1},
             SortOptions{.keyColumn = 1, .descending = c.descending, .caseSensitive = c.caseSensitive});
    EXPECT_EQ(engine::column(s, 1, 1, 3), c.expected) << show(engine::column(s, 1, 1, 3));
  }
}

TEST_F(Sorting, ChineseNamesInPinyinOrderAfterLatin) {
  const std::vector<Value> names{Value("张三"), Value("李四"), Value("王五"), Value("赵六"),
                                 Value("阿明"), Value("陈红"), Value("Zoe")};
  putKeys(sheet, names);
  sortRows(book, sheet, Area{1, 1, 7, 2}, SortOptions{.keyColumn = 1});
  const std::vector<Value> ascending{Value("Zoe"),  Value("阿明"), Value("陈红"), Value("李四"),
                                     Value("王五"), Value("张三"), Value("赵六")};
  EXPECT_EQ(column(1, 1, 7), ascending) << show(column(1, 1, 7));
  EXPECT_EQ(tags(sheet, 1, 7), (std::vector<std::string>{"r7", "r5", "r6", "r2", "r3", "r1", "r4"}));

  sortRows(book, sheet, Area{1, 1, 7, 2}, SortOptions{.keyColumn = 1, .descending = true});
  const std::vector<Value> descending(ascending.rbegin(), ascending.rend());
  EXPECT_EQ(column(1, 1, 7), descending) << show(column(1, 1, 7));
}

TEST_F(Sorting, HeaderRowStays) {
  sheet.setValue({1, 1}, Value("分数"));
  sheet.setValue({2, 1}, Value(80.0));
  sheet.setValue({3, 1}, Value(60.0));
  sheet.setValue({4, 1}, Value(70.0));
  // The header text would sort after the numbers if it took part.
  sortRows(book, sheet, Area{1, 1, 4, 1}, SortOptions{.keyColumn = 1, .hasHeader = true});
  EXPECT_EQ(column(1, 1, 4), (std::vector<Value>{Value("分数"), Value(60.0), Value(70.0), Value(80.0)}));

  // A block that is only its header has nothing to sort.
  sortRows(book, sheet, Area{1, 1, 1, 1}, SortOptions{.keyColumn = 1, .hasHeader = true});
  EXPECT_EQ(sheet.value({1, 1}), Value("分数"));
}

TEST_F(Sorting, FormulaKeysSortByTheirValues) {
  // Column A computes from column C of its own row; "" from a formula is a
  // text (the first of the texts), not a blank.
  const std::vector<const char*> formulas{"=C1*10", "=\"\"", "=C3*10", "=\"b\"", "=C5*10"};
  const std::vector<double> inputs{3, 0, 1, 0, 2};
  for (std::int32_t row = 1; row <= 5; ++row) {
    const auto i = static_cast<std::size_t>(row - 1);
    sheet.setFormula({row, 1}, formulas[i], Notation::A1);
    sheet.setValue({row, 2}, Value("r" + std::to_string(row)));
    if (inputs[i] != 0) sheet.setValue({row, 3}, Value(inputs[i]));
  }
  sheet.setValue({6, 1}, Value("a"));
  sheet.setValue({6, 2}, Value("r6"));
  sortRows(book, sheet, Area{1, 1, 6, 3}, SortOptions{.keyColumn = 1});
  EXPECT_EQ(tags(sheet, 1, 6), (std::vector<std::string>{"r3", "r5", "r1", "r2", "r6", "r4"}));
  // The moved formulas still read their own row's C, so the values hold.
  EXPECT_EQ(column(1, 1, 6),
            (std::vector<Value>{Value(10.0), Value(20.0), Value(30.0), Value(""), Value("a"), Value("b")}));
  EXPECT_TRUE(sheet.value({4, 1}).isText());  // Value("") also equals a blank
  EXPECT_EQ(sheet.formulaText({1, 1}, Notation::A1), "=C1*10");
}

TEST_F(Sorting, WholeRowOfTheBlockMovesTogether) {
  // 学号 | 姓名 | 分数 | 加分后 (formula) | outside the block
  struct Student {
    double number;
    const char* name;
    double mark;
  };
  const std::vector<Student> students{{1, "王五", 70}, {2, "阿明", 90}, {3, "李四", 60}};
  for (std::int32_t row = 2; row <= 4; ++row) {
    const Student& s = students[static_cast<std::size_t>(row - 2)];
    sheet.setValue({row, 1}, Value(s.number));
    sheet.setValue({row, 2}, Value(s.name));
    sheet.setValue({row, 3}, Value(s.mark));
    sheet.setFormula({row, 4}, "=C" + std::to_string(row) + "+$F$1", Notation::A1);
    sheet.setValue({row, 5}, Value("不动" + std::to_string(row)));  // column E is outside the block
  }
  sheet.setValue({1, 6}, Value(5.0));
  sheet.applyFormat(Area::cell({3, 3}), [](CellFormat& f) { f.font.bold = true; });  // 阿明's mark
  sheet.setRowHeight(2, 2, 30.0);

  sortRows(book, sheet, Area{2, 1, 4, 4}, SortOptions{.keyColumn = 2});

  const std::vector<Value> numbers{Value(2.0), Value(3.0), Value(1.0)};
  const std::vector<Value> names{Value("阿明"), Value("李四"), Value("王五")};
  const std::vector<Value> marks{Value(90.0), Value(60.0), Value(70.0)};
  const std::vector<Value> withBonus{Value(95.0), Value(65.0), Value(75.0)};
  EXPECT_EQ(column(1, 2, 4), numbers);
  EXPECT_EQ(column(2, 2, 4), names);
  EXPECT_EQ(column(3, 2, 4), marks);
  EXPECT_EQ(column(4, 2, 4), withBonus) << show(column(4, 2, 4));
  // The formula moved as a copy does: its relative reference follows the row.
  EXPECT_EQ(sheet.formulaText({2, 4}, Notation::A1), "=C2+$F$1");
  EXPECT_EQ(sheet.formulaText({4, 4}, Notation::A1), "=C4+$F$1");
  EXPECT_TRUE(sheet.formatAt({2, 3}).font.bold);
  EXPECT_FALSE(sheet.formatAt({3, 3}).font.bold);
  EXPECT_EQ(column(5, 2, 4), (std::vector<Value>{Value("不动2"), Value("不动3"), Value("不动4")}));
  EXPECT_EQ(sheet.customRowHeight(2), 30.0);
  EXPECT_EQ(sheet.customRowHeight(3), std::nullopt);
}

TEST_F(Sorting, ClassListOfWholeRowsWithHeader) {
  // Row 1 a title, row 2 the header, students from row 3, a remark far to
  // the right; the teacher sorts rows 2:41 by the name in column B.
  constexpr std::int32_t kRemarkCol = 300;
  sheet.setValue({1, 1}, Value("初二(3)班 期中成绩"));
  const std::vector<const char*> header{"学号", "姓名", "语文"};
  for (std::int32_t col = 1; col <= 3; ++col)
    sheet.setValue({2, col}, Value(header[static_cast<std::size_t>(col - 1)]));
  sheet.setValue({2, kRemarkCol}, Value("备注"));
  struct Student {
    double number;
    const char* name;
    double chinese;
    const char* remark;
  };
  const std::vector<Student> students{
      {1, "张三", 88, "班长"}, {2, "李四", 92, ""}, {3, "王五", 75, ""},
      {4, "赵六", 60, "转学"}, {5, "阿明", 81, ""}, {6, "陈红", 95, "课代表"},
  };
  for (std::size_t i = 0; i < students.size(); ++i) {
    const auto row = static_cast<std::int32_t>(i + 3);
    sheet.setValue({row, 1}, Value(students[i].number));
    sheet.setValue({row, 2}, Value(students[i].name));
    sheet.setValue({row, 3}, Value(students[i].chinese));
    if (*students[i].remark) sheet.setValue({row, kRemarkCol}, Value(students[i].remark));
  }
  sheet.setValue({42, 2}, Value("不在区域内"));
  const std::size_t storedBefore = sheet.store().size();

  sortRows(book, sheet, Area::rows(2, 41), SortOptions{.keyColumn = 2, .hasHeader = true});

  EXPECT_EQ(sheet.value({1, 1}), Value("初二(3)班 期中成绩"));
  EXPECT_EQ(sheet.value({2, 2}), Value("姓名"));
  EXPECT_EQ(sheet.value({2, kRemarkCol}), Value("备注"));
  EXPECT_EQ(column(2, 3, 8), (std::vector<Value>{Value("阿明"), Value("陈红"), Value("李四"), Value("王五"),
                                                 Value("张三"), Value("赵六")}));
  EXPECT_EQ(column(1, 3, 8),
            (std::vector<Value>{Value(5.0), Value(6.0), Value(2.0), Value(3.0), Value(1.0), Value(4.0)}));
  EXPECT_EQ(column(3, 3, 8),
            (std::vector<Value>{Value(81.0), Value(95.0), Value(92.0), Value(75.0), Value(88.0), Value(60.0)}));
  EXPECT_EQ(column(kRemarkCol, 3, 8),
            (std::vector<Value>{kBlank, Value("课代表"), kBlank, kBlank, Value("班长"), Value("转学")}));
  EXPECT_EQ(sheet.value({42, 2}), Value("不在区域内"));
  EXPECT_EQ(column(2, 9, 41), std::vector<Value>(33));
  // Only stored cells moved; none were made for the empty columns and rows.
  EXPECT_EQ(sheet.store().size(), storedBefore);
}

TEST_F(Sorting, BlankKeyRowsKeepTheirPlaceAmongEmptyRows) {
  // Rows 2, 5 and 6 are empty, row 3 has no key but a note. The blank-key
  // rows, empty ones included, follow the sorted rows in their old order:
  // 2, 3, 5, 6 land on 3, 4, 5, 6.
  sheet.setValue({1, 1}, Value(3.0));
  sheet.setValue({3, 2}, Value("无成绩"));
  sheet.setValue({4, 1}, Value(1.0));
  sortRows(book, sheet, Area{1, 1, 6, 2}, SortOptions{.keyColumn = 1});
  EXPECT_EQ(column(1, 1, 6), (std::vector<Value>{Value(1.0), Value(3.0), kBlank, kBlank, kBlank, kBlank}));
  EXPECT_EQ(column(2, 1, 6), (std::vector<Value>{kBlank, kBlank, kBlank, Value("无成绩"), kBlank, kBlank}));
}

TEST_F(Sorting, ResultsOfFormulasReadingTheBlockAreComputedAgain) {
  // A formula outside the block reads the first row of the block.
  sheet.setValue({1, 1}, Value(2.0));
  sheet.setValue({2, 1}, Value(1.0));
  sheet.setFormula({1, 3}, "=A1", Notation::A1);
  EXPECT_EQ(sheet.value({1, 3}), Value(2.0));
  sortRows(book, sheet, Area{1, 1, 2, 1}, SortOptions{.keyColumn = 1});
  EXPECT_EQ(sheet.value({1, 3}), Value(1.0));
}

TEST_F(Sorting, BadInputsAreRefusedAndChangeNothing) {
  putKeys(sheet, {Value(2.0), Value(1.0)});
  Workbook other;
  Sheet& foreign = other.addSheet("别的");
  struct Case {
    const char* what;
    Sheet* target;
    Area block;
    std::int32_t keyColumn;
    ErrorKind expected;
  };
  const std::vector<Case> cases{
      {"key left of the block", &sheet, Area{1, 2, 2, 3}, 1, ErrorKind::BadArgument},
      {"key right of the block", &sheet, Area{1, 1, 2, 2}, 3, ErrorKind::BadArgument},
      {"key column off the grid", &sheet, Area::rows(1, 2), kMaxCols + 1, ErrorKind::BadArgument},
      {"block above the grid", &sheet, Area{0, 1, 2, 2}, 1, ErrorKind::OutOfGrid},
      {"block below the grid", &sheet, Area{1, 1, kMaxRows + 1, 2}, 1, ErrorKind::OutOfGrid},
      {"block upside down", &sheet, Area{2, 1, 1, 2}, 1, ErrorKind::OutOfGrid},
      {"sheet of another workbook", &foreign, Area{1, 1, 2, 2}, 1, ErrorKind::UnknownSheet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      sortRows(book, *c.target, c.block, SortOptions{.keyColumn = c.keyColumn});
      ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.kind(), c.expected) << e.what();
    }
    EXPECT_EQ(column(1, 1, 2), (std::vector<Value>{Value(2.0), Value(1.0)}));
  }
}

TEST_F(Sorting, WholeGridIsSortedByTheCellsInUse) {
  // Every row and column of the sheet; the cost is the handful of cells.
  sheet.setValue({kMaxRows, kMaxCols}, Value("最后"));
  sheet.setValue({kMaxRows, 1}, Value(1.0));
  sheet.setValue({5, 1}, Value(2.0));
  sortRows(book, sheet, Area{1, 1, kMaxRows, kMaxCols}, SortOptions{.keyColumn = 1});
  EXPECT_EQ(sheet.value({1, 1}), Value(1.0));
  EXPECT_EQ(sheet.value({1, kMaxCols}), Value("最后"));
  EXPECT_EQ(sheet.value({2, 1}), Value(2.0));
  EXPECT_EQ(sheet.store().size(), 3u);
}

}  // namespace
}  // namespace tallowin::engine
