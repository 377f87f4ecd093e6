// Inserted rows, columns and cells take the formats of their neighbour above
// (rows, cells shifted down) or to the left (columns, cells shifted right),
// as the spreadsheet's Insert does by default.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Address.h"
#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

CellPos at(const char* a1) { return parseAddress(a1, Notation::A1).areas.at(0).topLeft(); }
Area area(const char* a1) { return parseAddress(a1, Notation::A1).areas.at(0); }

// The formats the tests give, known by name: a test row's framed and
// unlocked cell, a bold header, an unlocked input cell.
struct Palette {
  StyleId framed;
  StyleId bold;
  StyleId unlocked;

  explicit Palette(Workbook& book) {
    CellFormat format;
    for (Border& border : format.borders) border.style = LineStyle::Continuous;
    format.locked = false;
    framed = book.styles().intern(format);
    format = CellFormat();
    format.font.bold = true;
    bold = book.styles().intern(format);
    format = CellFormat();
    format.locked = false;
    unlocked = book.styles().intern(format);
  }
  std::string name(StyleId style) const {
    if (style == kDefaultStyle) return "plain";
    if (style == framed) return "framed";
    if (style == bold) return "bold";
    if (style == unlocked) return "unlocked";
    return "other";
  }
};

// The stored cells of `where` that hold a value or a formula.
std::vector<std::string> contentsIn(const Sheet& sheet, const Area& where) {
  std::vector<std::string> out;
  sheet.forEachCell(where, [&](CellPos pos, const Cell& cell) {
    if (cell.hasContent()) out.push_back(columnName(pos.col) + std::to_string(pos.row));
  });
  return out;
}

std::size_t storedIn(const Sheet& sheet, const Area& where) {
  std::size_t n = 0;
  sheet.forEachCell(where, [&](CellPos, const Cell&) { ++n; });
  return n;
}

class InsertedFormats : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("测试列表");
  Palette formats{book};

  std::string formatOf(const char* a1) const { return formats.name(sheet.styleAt(at(a1))); }
};

TEST(FormatSource, IsTheLineJustBeforeAnInsertion) {
  using Kind = StructureEdit::Kind;
  struct Case {
    Kind kind;
    const char* edited;
    std::optional<std::int32_t> source;
  };
  const std::vector<Case> cases{
      {Kind::InsertRows, "14:16", 13},           {Kind::InsertRows, "1:1", std::nullopt},
      {Kind::InsertColumns, "E:F", 4},           {Kind::InsertColumns, "A:A", std::nullopt},
      {Kind::InsertCellsDown, "C5:D6", 4},       {Kind::InsertCellsDown, "C1:D6", std::nullopt},
      {Kind::InsertCellsRight, "B6:C7", 1},      {Kind::InsertCellsRight, "A6:C7", std::nullopt},
      {Kind::DeleteRows, "14:14", std::nullopt}, {Kind::DeleteCellsLeft, "B6:C7", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    EXPECT_EQ((StructureEdit{c.kind, 1, area(c.edited)}.formatSource()), c.source);
  }
}

// The add-in's test list: a new test row goes in below the last one and must
// look like it (borders, unlocked cells, height).
TEST_F(InsertedFormats, NewRowsTakeTheFormatAndHeightOfTheRowAbove) {
  for (std::int32_t count : {1, 3}) {
    SCOPED_TRACE(count);
    Workbook b;
    Sheet& list = b.addSheet("测试列表");
    const Palette f(b);
    list.setValue(at("A13"), Value(13.0));  // a value without a format of its own
    list.applyFormat(area("B13:K13"), [](CellFormat& format) {
      for (Border& border : format.borders) border.style = LineStyle::Continuous;
      format.locked = false;
    });
    list.setValue(at("B13"), Value("期中考试"));
    list.setFormula(at("C13"), "=B13&\"卷\"", Notation::A1);
    list.setValue(at("D13"), Value(100.0));
    list.setRowHeight(13, 13, 20.25);
    list.setValue(at("B14"), Value("期末考试"));
    list.setStyle(at("B14"), f.bold);
    list.setRowHeight(14, 14, 30);

    b.insertRows(list, 14, count);
    for (std::int32_t row = 14; row < 14 + count; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(f.name(list.styleAt({row, 1})), "plain");
      for (std::int32_t col = 2; col <= 11; ++col) {
        const CellFormat& format = list.formatAt({row, col});
        EXPECT_EQ(format.border(Edge::Top).style, LineStyle::Continuous);
        EXPECT_EQ(format.border(Edge::Bottom).style, LineStyle::Continuous);
        EXPECT_FALSE(format.locked);
        EXPECT_EQ(list.value({row, col}), Value());
        EXPECT_FALSE(list.hasFormula({row, col}));
      }
      EXPECT_EQ(f.name(list.styleAt({row, 12})), "plain");
      // The spreadsheet copies the row height with the row's format.
      EXPECT_EQ(list.rowHeight(row), 20.25);
    }
    // The rows below keep their own formats and heights as they move down.
    EXPECT_EQ(list.value({14 + count, 2}), Value("期末考试"));
    EXPECT_EQ(f.name(list.styleAt({14 + count, 2})), "bold");
    EXPECT_EQ(f.name(list.styleAt({14 + count, 3})), "plain");
    EXPECT_EQ(list.rowHeight(14 + count), 30);
    EXPECT_EQ(list.value(at("C13")), Value("期中考试卷"));
    EXPECT_EQ(f.name(list.styleAt(at("K13"))), "framed");
  }
}

// The statistics sheet: a column inserted after a test column takes its
// header format, its unlocked cells and its width.
TEST_F(InsertedFormats, NewColumnsTakeTheFormatAndWidthOfTheColumnToTheLeft) {
  for (std::int32_t count : {1, 2}) {
    SCOPED_TRACE(count);
    Workbook b;
    Sheet& stats = b.addSheet("统计");
    const Palette f(b);
    stats.setValue(at("D1"), Value("期中"));
    stats.setStyle(at("D1"), f.bold);
    for (std::int32_t row = 2; row <= 40; ++row) {
      stats.setStyle({row, 4}, f.unlocked);
      stats.setFormula({row, 4}, "=ROW()", Notation::A1);
    }
    stats.setColumnWidth(4, 4, 12.5);
    stats.setValue(at("E1"), Value("期末"));
    stats.setColumnWidth(5, 5, 20);

    b.insertColumns(stats, 5, count);
    for (std::int32_t col = 5; col < 5 + count; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(f.name(stats.styleAt({1, col})), "bold");
      for (std::int32_t row = 2; row <= 40; ++row) {
        EXPECT_FALSE(stats.formatAt({row, col}).locked);
        EXPECT_EQ(stats.value({row, col}), Value());
        EXPECT_FALSE(stats.hasFormula({row, col}));
      }
      EXPECT_EQ(f.name(stats.styleAt({41, col})), "plain");
      EXPECT_EQ(stats.columnWidth(col), 12.5);
    }
    EXPECT_EQ(stats.value({1, 5 + count}), Value("期末"));
    EXPECT_EQ(f.name(stats.styleAt({1, 5 + count})), "plain");
    EXPECT_EQ(stats.columnWidth(5 + count), 20);
  }
}

TEST_F(InsertedFormats, WholeRowAndColumnFormatsAreTakenButNotHiddenLines) {
  sheet.applyFormat(Area::rows(13, 13), [](CellFormat& format) { format.font.bold = true; });
  sheet.setRowHeight(13, 13, 24);
  sheet.setRowsHidden(13, 13, true);
  sheet.applyFormat(Area::columns(4, 4), [](CellFormat& format) { format.locked = false; });
  sheet.setColumnWidth(4, 4, 6);
  sheet.setColumnsHidden(4, 4, true);

  book.insertRows(sheet, 14, 1);
  EXPECT_EQ(formatOf("Z14"), "bold");  // no cell is stored, the row carries the format
  EXPECT_EQ(formatOf("XFD14"), "bold");
  EXPECT_EQ(storedIn(sheet, Area::rows(14, 14)), 0u);
  EXPECT_EQ(sheet.rowHeight(14), 24);
  EXPECT_FALSE(sheet.isRowHidden(14));  // new rows are shown, as in the spreadsheet
  EXPECT_TRUE(sheet.isRowHidden(13));

  book.insertColumns(sheet, 5, 1);
  EXPECT_EQ(formatOf("E100"), "unlocked");
  EXPECT_EQ(formatOf("E1048576"), "unlocked");
  EXPECT_EQ(formatOf("E13"), "bold");  // the row's format comes first, as it does in D13
  EXPECT_EQ(storedIn(sheet, Area::columns(5, 5)), 0u);
  EXPECT_EQ(sheet.columnWidth(5), 6);
  EXPECT_FALSE(sheet.isColumnHidden(5));
  EXPECT_TRUE(sheet.isColumnHidden(4));
}

TEST_F(InsertedFormats, InsertingAtTheFirstRowOrColumnGivesPlainCells) {
  struct Case {
    const char* what;
    std::function<void(Workbook&, Sheet&)> edit;
    const char* fresh;  // the new cells, as far as the formatted block reaches
  };
  const std::vector<Case> cases{
      {"rows", [](Workbook& b, Sheet& s) { b.insertRows(s, 1, 1); }, "A1:C1"},
      {"columns", [](Workbook& b, Sheet& s) { b.insertColumns(s, 1, 2); }, "A1:B3"},
      {"cells down", [](Workbook& b, Sheet& s) { b.insertCells(s, area("A1:B2"), ShiftDirection::Down); }, "A1:B2"},
      {"cells right", [](Workbook& b, Sheet& s) { b.insertCells(s, area("A1:A3"), ShiftDirection::Right); }, "A1:A3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workbook b;
    Sheet& s = b.addSheet("测试列表");
    const Palette f(b);
    s.applyFormat(area("A1:C3"), [](CellFormat& format) { format.font.bold = true; });
    s.setRowHeight(1, 1, 30);
    s.setColumnWidth(1, 1, 20);
    c.edit(b, s);
    const Area fresh = area(c.fresh);
    for (std::int32_t row = fresh.top; row <= fresh.bottom; ++row)
      for (std::int32_t col = fresh.left; col <= fresh.right; ++col)
        EXPECT_EQ(f.name(s.styleAt({row, col})), "plain") << columnName(col) << row;
    EXPECT_EQ(s.rowHeight(1), c.what == std::string("rows") ? kDefaultRowHeight : 30);
    EXPECT_EQ(s.columnWidth(1), c.what == std::string("columns") ? kDefaultColumnWidth : 20);
  }
}

struct BlockCase {
  const char* what;
  std::function<void(Sheet&, const Palette&)> setUp;
  std::function<void(Workbook&, Sheet&)> edit;
  std::vector<std::pair<const char*, const char*>> expected;  // cell, format after the edit
};

TEST_F(InsertedFormats, BlocksTakeTheFormatsOfTheCellsBeside) {
  auto down = [](const char* block) {
    return [=](Workbook& b, Sheet& s) { b.insertCells(s, area(block), ShiftDirection::Down); };
  };
  auto right = [](const char* block) {
    return [=](Workbook& b, Sheet& s) { b.insertCells(s, area(block), ShiftDirection::Right); };
  };
  const std::vector<BlockCase> cases{
      {"down: the cell above, in each column",
       [](Sheet& s, const Palette& f) {
         s.setStyle(at("C4"), f.framed);
         s.setValue(at("C4"), Value(1.0));
         s.setStyle(at("D4"), f.bold);
         s.setFormula(at("D4"), "=C4+1", Notation::A1);
         s.setStyle(at("E4"), f.framed);  // beside the band: nothing moves below it
         s.setValue(at("C5"), Value(5.0));
       },
       down("C5:D6"),
       {{"C5", "framed"},
        {"C6", "framed"},
        {"D5", "bold"},
        {"D6", "bold"},
        {"E5", "plain"},
        {"C7", "plain"},
        {"B5", "plain"}}},
      {"right: the cell to the left, in each row",
       [](Sheet& s, const Palette& f) {
         s.setStyle(at("A6"), f.framed);
         s.setFormula(at("A6"), "=1", Notation::A1);
         s.setStyle(at("A7"), f.bold);
         s.setStyle(at("A8"), f.framed);  // beside the band
         s.setValue(at("B7"), Value(7.0));
       },
       right("B6:C7"),
       {{"B6", "framed"},
        {"C6", "framed"},
        {"B7", "bold"},
        {"C7", "bold"},
        {"B8", "plain"},
        {"D7", "plain"},
        {"B5", "plain"}}},
      {"down under a row formatted as a whole",
       [](Sheet& s, const Palette&) {
         s.applyFormat(Area::rows(9, 9), [](CellFormat& format) { format.locked = false; });
       },
       down("F10:G11"),
       {{"F10", "unlocked"}, {"G11", "unlocked"}, {"E10", "plain"}, {"H10", "plain"}, {"F12", "plain"}}},
      {"down into rows formatted as a whole, under a formatted column",
       [](Sheet& s, const Palette&) {
         s.applyFormat(Area::columns(6, 6), [](CellFormat& format) { format.font.bold = true; });
         s.applyFormat(Area::rows(12, 12), [](CellFormat& format) { format.locked = false; });
       },
       down("F12:G12"),
       // G11 shows the default format, and a cell holding nothing but the
       // default format is not stored: G12 keeps its row's format.
       {{"F12", "bold"}, {"G12", "unlocked"}, {"H12", "unlocked"}, {"F13", "bold"}}},
      {"right of a column formatted as a whole",
       [](Sheet& s, const Palette&) {
         s.applyFormat(Area::columns(1, 1), [](CellFormat& format) { format.font.bold = true; });
         s.applyFormat(Area::rows(21, 21), [](CellFormat& format) { format.locked = false; });
       },
       right("B20:C21"),
       {{"B20", "bold"}, {"C20", "bold"}, {"B21", "unlocked"}, {"C21", "unlocked"}, {"B22", "plain"}}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workbook b;
    Sheet& s = b.addSheet("测试列表");
    const Palette f(b);
    c.setUp(s, f);
    c.edit(b, s);
    for (const auto& [cell, format] : c.expected) EXPECT_EQ(f.name(s.styleAt(at(cell))), format) << cell;
  }
}

// A test row full of values and formulas: only its formats go into the new
// cells, and cells of the row without a format of their own give nothing.
TEST_F(InsertedFormats, ValuesAndFormulasAreNeverCopied) {
  struct Case {
    const char* what;
    std::function<void(Workbook&, Sheet&)> edit;
    const char* fresh;
    std::size_t formatted;  // new cells stored for their format: B..K of the source line
  };
  const std::vector<Case> cases{
      {"rows", [](Workbook& b, Sheet& s) { b.insertRows(s, 2, 2); }, "2:3", 20},
      {"columns", [](Workbook& b, Sheet& s) { b.insertColumns(s, 2, 1); }, "B:B", 10},
      {"cells down", [](Workbook& b, Sheet& s) { b.insertCells(s, area("A2:L2"), ShiftDirection::Down); }, "A2:L2", 10},
      {"cells right", [](Workbook& b, Sheet& s) { b.insertCells(s, area("B1:C12"), ShiftDirection::Right); }, "B1:C12",
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workbook b;
    Sheet& s = b.addSheet("测试列表");
    const Palette f(b);
    // Row 1 and column A: values in A and L, framed values and formulas in B..K.
    for (std::int32_t i = 1; i <= 12; ++i) {
      s.setValue({1, i}, Value(double(i)));
      s.setValue({i, 1}, Value(double(i)));
    }
    for (std::int32_t i = 2; i <= 11; ++i) {
      s.setStyle({1, i}, f.framed);
      s.setFormula({1, i}, "=A1", Notation::A1);
      s.setStyle({i, 1}, f.framed);
    }
    c.edit(b, s);
    const Area fresh = area(c.fresh);
    EXPECT_EQ(contentsIn(s, fresh), std::vector<std::string>{});
    EXPECT_EQ(storedIn(s, fresh), c.formatted);
  }
}

TEST_F(InsertedFormats, FormatsOfLaterRowsAndColumnsMoveWithThem) {
  sheet.setStyle(at("C15"), formats.bold);
  sheet.applyFormat(Area::rows(16, 16), [](CellFormat& format) { format.locked = false; });
  sheet.setRowHeight(15, 15, 30);
  sheet.setColumnWidth(6, 6, 15);
  sheet.setStyle(at("F2"), formats.framed);

  book.insertRows(sheet, 14, 2);  // row 13 is plain: the new rows are too
  EXPECT_EQ(formatOf("C14"), "plain");
  EXPECT_EQ(formatOf("C15"), "plain");
  EXPECT_EQ(formatOf("C17"), "bold");
  EXPECT_EQ(sheet.rowHeight(15), kDefaultRowHeight);
  EXPECT_EQ(sheet.rowHeight(17), 30);
  EXPECT_EQ(formatOf("Z18"), "unlocked");
  EXPECT_EQ(formatOf("Z16"), "plain");

  book.insertColumns(sheet, 3, 1);  // column B is plain
  EXPECT_EQ(formatOf("C17"), "plain");
  EXPECT_EQ(formatOf("D17"), "bold");
  EXPECT_EQ(formatOf("G2"), "framed");
  EXPECT_EQ(sheet.columnWidth(7), 15);
  EXPECT_EQ(sheet.columnWidth(3), kDefaultColumnWidth);
}

// Formatting the new cells may store at most 4,194,304 cells; beyond that the
// insert is refused before anything changes.
TEST_F(InsertedFormats, TooManyFormattedCellsAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  for (std::int32_t col = 1; col <= 5; ++col) sheet.setStyle({1, col}, formats.framed);
  sheet.applyFormat(Area::rows(4, 4), [](CellFormat& format) { format.font.bold = true; });
  sheet.setValue(at("B5"), Value("姓名"));
  const std::vector<Case> cases{
      // 5 cells in each of 1,048,566 rows.
      {"rows", [&] { book.insertRows(sheet, 2, kMaxRows - 10); }},
      // A block of 996 rows by 16,382 columns under a formatted row.
      {"cells down",
       [&] {
         book.insertCells(sheet, {5, 2, 1000, kMaxCols - 1}, ShiftDirection::Down);
       }},
  };
  const std::uint64_t generation = book.generation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.edit();
      ADD_FAILURE() << "not refused";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::TooLarge) << e.what();
    }
    EXPECT_EQ(sheet.value(at("B5")), Value("姓名"));
    EXPECT_EQ(sheet.store().size(), 6u);
  }
  EXPECT_EQ(book.generation(), generation);
  book.insertRows(sheet, 2, 3);
  EXPECT_EQ(formatOf("E4"), "framed");
  EXPECT_EQ(formatOf("B8"), "plain");
}

}  // namespace
}  // namespace tallowin::engine
