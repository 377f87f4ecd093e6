// Formulas through a save and a read: neighbouring cells share one formula
// in the file only when theirs is the same relative to each cell, the
// shared formula's area covers exactly those cells, and shared formulas
// that other programs write give each cell its own formula.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "files/xlsx/RefText.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using namespace host;
using engine::CellPos;

// ---- the shared formulas of a written sheet ----

struct SharedGroup {
  std::string ref;              // the master's ref, "" when no cell gave one
  std::vector<CellPos> cells;   // every cell of that si, the master too
  std::vector<CellPos> givers;  // the cells that carry the formula's text
};

// The shared formulas of a worksheet part by si, its cells placed as the
// file format places them (a cell without r follows the one before it).
std::map<std::string, SharedGroup> sharedGroups(const std::string& part) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(part.c_str()));
  std::map<std::string, SharedGroup> groups;
  std::int32_t row = 0;
  for (const pugi::xml_node& r : doc.document_element().child("sheetData").children("row")) {
    row = r.attribute("r") ? r.attribute("r").as_int() : row + 1;
    std::int32_t col = 0;
    for (const pugi::xml_node& c : r.children("c")) {
      CellPos pos{row, col + 1};
      if (c.attribute("r")) pos = *xlsx::parseCellRef(c.attribute("r").value());
      col = pos.col;
      const pugi::xml_node f = c.child("f");
      if (std::string_view(f.attribute("t").value()) != "shared") continue;
      SharedGroup& group = groups[f.attribute("si").value()];
      group.cells.push_back(pos);
      if (f.attribute("ref")) group.ref = f.attribute("ref").value();
      if (*f.child_value()) group.givers.push_back(pos);
    }
  }
  return groups;
}

// Expects every shared formula of the part to be honest: given once, at the
// top of its ref, which holds exactly its cells, all of which hold the same
// formula in R1C1 (the same relative to each cell). Returns the refs, sorted.
std::vector<std::string> expectHonestSharing(const std::string& part, Worksheet& sheet) {
  std::vector<std::string> refs;
  for (const auto& [si, group] : sharedGroups(part)) {
    SCOPED_TRACE("si " + si + " ref " + group.ref);
    refs.push_back(group.ref);
    const auto area = xlsx::parseAreaRef(group.ref);
    if (!area) {
      ADD_FAILURE() << "a shared formula without a ref";
      continue;
    }
    EXPECT_EQ(group.givers, std::vector<CellPos>{area->topLeft()});
    EXPECT_EQ(static_cast<std::int64_t>(group.cells.size()), area->cellCount());
    const std::string master = sheet.Cells(area->top, area->left).FormulaR1C1();
    for (const CellPos pos : group.cells) {
      EXPECT_TRUE(area->contains(pos)) << xlsx::cellRef(pos);
      EXPECT_EQ(sheet.Cells(pos.row, pos.col).FormulaR1C1(), master) << xlsx::cellRef(pos);
    }
  }
  std::sort(refs.begin(), refs.end());
  return refs;
}

// ---- a workbook typed as a teacher types, saved and read back ----

constexpr int kFirstValueRow = 20;
constexpr int kLastValueRow = 30;
constexpr int kLastValueCol = 8;  // H

// A workbook with values for formulas to read, and the copy it is read back into.
struct BookAndCopy {
  BookAndCopy() {
    for (Worksheet* sheet : {&report, &other, &spaced})
      for (int r = kFirstValueRow; r <= kLastValueRow; ++r)
        for (int c = 2; c <= kLastValueCol; ++c) sheet->Cells(r, c).Value((r * 7 + c * 3) % 11 + 1);
    for (Worksheet* sheet : {&other, &spaced})
      for (int r = 1; r <= 10; ++r) sheet->Cells(r, 2).Value(r * 10);
  }

  // Saves the book and reads it into `copy`; the report sheet's part.
  std::string saveAndReopen() {
    const std::string bytes = writeXlsx(book);
    readXlsx(bytes, copy, "副本.xlsx");
    return testing::partOf(bytes, "xl/worksheets/sheet1.xml");
  }

  // The cell's formula and value read back as they were before the save.
  void expectKept(const std::string& cell) {
    SCOPED_TRACE(cell);
    Worksheet& back = copy.Worksheets("报表");
    EXPECT_EQ(back.Range(cell).Formula(), report.Range(cell).Formula());
    EXPECT_EQ(back.Range(cell).Value(), report.Range(cell).Value());
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("公式.xlsx");
  Worksheet& report = book.addSheet("报表");
  Worksheet& other = book.addSheet("其他");
  Worksheet& spaced = book.addSheet("第 2 表");
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
};

class SavedFormulas : public ::testing::Test, public BookAndCopy {};

struct TypedCell {
  const char* cell;
  const char* typed;  // as typed, and as the formula reads back
};

struct NeighboursCase {
  const char* what;
  std::vector<TypedCell> cells;
  std::vector<std::string> shared;  // the refs of the file's shared formulas, sorted
};
void PrintTo(const NeighboursCase& c, std::ostream* out) { *out << c.what; }

const std::vector<NeighboursCase> kNeighbourCases = {
    {"two formulas side by side in a row", {{"A1", "=B5*2"}, {"B1", "=C5+2"}, {"B5", "10"}, {"C5", "20"}}, {}},
    {"two formulas in turn down a column",
     {{"A1", "=B20*2"}, {"A2", "=B21+2"}, {"A3", "=B22*2"}, {"A4", "=B23+2"}},
     {}},
    {"a filled-down run, then another",
     {{"A1", "=B20*2"}, {"A2", "=B21*2"}, {"A3", "=B22*2"}, {"A4", "=B23*3"}, {"A5", "=B24*3"}},
     {"A1:A3", "A4:A5"}},
    {"runs side by side in neighbouring columns",
     {{"A1", "=B20*2"}, {"A2", "=B21*2"}, {"B1", "=C20-1"}, {"B2", "=C21-1"}, {"C1", "=C20-1"}, {"C2", "=C21-1"}},
     {"A1:A2", "B1:B2", "C1:C2"}},
    {"absolute references",
     {{"A1", "=$B$20*2"}, {"A2", "=$B$20*2"}, {"A3", "=$B$20*3"}, {"A4", "=$C$20*3"}, {"B1", "=$B$20*2"}},
     {"A1:A2"}},
    {"mixed references",
     {{"A1", "=$B20+C$20"}, {"A2", "=$B21+C$20"}, {"A3", "=$B22+D$20"}, {"A4", "=B$20+$C23"}, {"B1", "=$B20+D$20"}},
     {"A1:A2"}},
    {"other operators and constants",
     {{"A1", "=B20-1"},
      {"A2", "=B21/1"},
      {"A3", "=B22^2"},
      {"A4", "=B23&1"},
      {"A5", "=B24>1"},
      {"A6", "=-B25"},
      {"A7", "=B26%"},
      {"A8", "=(B27+1)*2"},
      {"A9", "=B28+1*2"},
      {"A10", "=B29+1.5"},
      {"A11", "=B30+1.25"}},
     {}},
    {"other sheets' references",
     {{"A1", "=其他!B1"},
      {"A2", "=其他!B2"},
      {"A3", "='第 2 表'!B3"},
      {"A4", "=B4"},
      {"A5", "=其他!B5*1"},
      {"A6", "=其他!$B$6"},
      {"A7", "=其他!$B$6"}},
     {"A1:A2", "A6:A7"}},
    {"functions",
     {{"A1", "=SUM(B20:C20)"},
      {"A2", "=AVERAGE(B21:C21)"},
      {"A3", "=MAX(B22:C22)"},
      {"A4", "=SUM(B23:D23)"},
      {"A5", "=SUM(B24:C24,1)"},
      {"A6", "=ROUND(B25/3,1)"},
      {"A7", "=ROUND(B26/3,2)"},
      {"A8", "=RANK(B27,$B$20:$B$30)"},
      {"A9", "=RANK(B28,$B$20:$B$30)"},
      {"A10", "=RANK(B29,$B$20:$B$29)"}},
     {"A8:A9"}},
    {"texts",
     {{"A1", "=B20&\"分\""},
      {"A2", "=B21&\"份\""},
      {"A3", "=B22&\"分\""},
      {"A4", "=\"甲\""},
      {"A5", "=\"乙\""},
      {"A6", "=\"乙\""},
      {"A7", "=IF(B26>5,\"高\",\"低\")"},
      {"A8", "=IF(B27>5,\"高\",\"低 \")"}},
     {"A5:A6"}},
    {"logical values and errors",
     {{"A1", "=TRUE"}, {"A2", "=FALSE"}, {"A3", "=#N/A"}, {"A4", "=#DIV/0!"}, {"A5", "=B24=TRUE"}, {"A6", "=1/0"}},
     {}},
    {"a sum that grows down a column, then one that stops",
     {{"A1", "=SUM($B$20:B20)"}, {"A2", "=SUM($B$20:B21)"}, {"A3", "=SUM($B$20:B22)"}, {"A4", "=SUM($B$20:B22)"}},
     {"A1:A3"}},
    {"whole rows and columns",
     {{"A1", "=SUM(B:B)"}, {"A2", "=SUM(B:B)"}, {"A3", "=SUM(C:C)"}, {"A4", "=SUM(24:24)"}, {"A5", "=SUM(25:25)"}},
     {"A1:A2", "A4:A5"}},
    {"a block filled down and right",
     {{"A1", "=B20+1"},
      {"B1", "=C20+1"},
      {"C1", "=D20+1"},
      {"A2", "=B21+1"},
      {"B2", "=C21+1"},
      {"C2", "=D21+1"},
      {"A3", "=B22+1"},
      {"B3", "=C22+1"},
      {"C3", "=D22+1"}},
     {"A1:A3", "B1:B3", "C1:C3"}},
    {"runs broken by a value and by a gap",
     {{"A1", "=B20*2"},
      {"A2", "=B21*2"},
      {"A3", "5"},
      {"A4", "=B23*2"},
      {"A5", "=B24*2"},
      {"A7", "=B26*2"},
      {"A8", "=B27*2"}},
     {"A1:A2", "A4:A5", "A7:A8"}},
    {"a formula that starts a later column only",
     {{"A1", "=B20*2"}, {"A2", "=B21*2"}, {"A3", "=B22*2"}, {"D2", "=E21"}, {"D3", "=E20"}},
     {"A1:A3"}},
};

class NeighbouringFormulas : public SavedFormulas, public ::testing::WithParamInterface<NeighboursCase> {};

TEST_P(NeighbouringFormulas, KeepTheirOwnFormulaAndValue) {
  const NeighboursCase& c = GetParam();
  for (const TypedCell& cell : c.cells) report.Range(cell.cell).Formula(cell.typed);
  const std::string part = saveAndReopen();
  EXPECT_EQ(expectHonestSharing(part, report), c.shared);
  for (const TypedCell& cell : c.cells) {
    EXPECT_EQ(copy.Worksheets("报表").Range(cell.cell).Formula(), cell.typed) << cell.cell;
    expectKept(cell.cell);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NeighbouringFormulas, ::testing::ValuesIn(kNeighbourCases));

// A run whose formula leaves the grid from its first or its last cell is
// written cell by cell: shifted in another program, its reference would
// wrap round instead of reading #REF!.
struct EdgeCase {
  const char* what;
  const char* area;
  const char* r1c1;
  const char* firstCell;
  const char* lastCell;
  const char* firstFormula;
  const char* lastFormula;
};

TEST_F(SavedFormulas, ARunWhoseReferenceLeavesTheGridIsWrittenCellByCell) {
  const EdgeCase cases[] = {
      {"first cell", "A1:A3", "=R[-1]C[1]", "A1", "A3", "=#REF!", "=B2"},
      {"last cell", "A1048574:A1048576", "=R[1]C[1]", "A1048574", "A1048576", "=B1048575", "=#REF!"},
  };
  for (const EdgeCase& c : cases) report.Range(c.area).FormulaR1C1(c.r1c1);
  const std::string part = saveAndReopen();
  EXPECT_TRUE(sharedGroups(part).empty());
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copy.Worksheets("报表").Range(c.firstCell).Formula(), c.firstFormula);
    EXPECT_EQ(copy.Worksheets("报表").Range(c.lastCell).Formula(), c.lastFormula);
    expectKept(c.firstCell);
    expectKept(c.lastCell);
  }
}

// R1C1 formulas the trial types into a block of at most 8 rows and 5
// columns, all reading cells of the value block below it or of the other
// sheets.
constexpr std::array<const char*, 22> kTrialFormulas = {
    "=R[19]C[1]*2",
    "=R[19]C[1]+2",
    "=R[19]C[2]*2",
    "=R[20]C[1]*2",
    "=R20C2*2",
    "=R[19]C2+R20C[1]",
    "=SUM(R[19]C[1]:R[19]C[2])",
    "=AVERAGE(R[19]C[1]:R[19]C[2])",
    "=SUM(R20C2:R[19]C2)",
    "=RANK(R[19]C2,R20C2:R30C2)",
    "=R[19]C[1]&\"分\"",
    "=IF(R[19]C[1]>5,\"高\",\"低\")",
    "=其他!R[1]C[1]",
    "='第 2 表'!R[1]C[1]",
    "=R[19]C[1]/R[20]C[1]",
    "=-R[19]C[1]",
    "=(R[19]C[1]+1)*2",
    "=R[19]C[1]+1*2",
    "=SUM(C[1])",
    "=\"甲\"",
    "=TRUE",
    "=1/0",
};

// Blocks of neighbouring formulas, typed cell by cell or filled over a run
// at once, with values and gaps among them: every cell reads back with its
// own formula and value, and every shared formula of the file is honest.
TEST(SavedFormulaBlocks, RandomBlocksKeepEveryFormula) {
  std::mt19937 random(20260901);  // fixed: the same blocks every run
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    BookAndCopy books;
    Worksheet& report = books.report;
    const int rows = 2 + below(7);
    const int cols = 1 + below(5);
    for (int c = 1; c <= cols; ++c) {
      for (int r = 1; r <= rows;) {
        const int kind = below(10);
        if (kind == 0) {
          ++r;  // a gap
        } else if (kind == 1) {
          report.Cells(r++, c).Value(below(100));
        } else {
          const char* formula = kTrialFormulas[static_cast<std::size_t>(below(kTrialFormulas.size()))];
          const int last = std::min(rows, r + below(4));
          if (below(2) == 0) {
            report.Range(report.Cells(r, c), report.Cells(last, c)).FormulaR1C1(formula);  // one tree
          } else {
            for (int i = r; i <= last; ++i) report.Cells(i, c).FormulaR1C1(formula);
          }
          r = last + 1;
        }
      }
    }
    const std::string part = books.saveAndReopen();
    expectHonestSharing(part, report);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) books.expectKept(xlsx::cellRef({r, c}));
    if (::testing::Test::HasFailure()) break;  // one trial's report is enough to go on
  }
}

// ---- shared formulas other programs write ----

// A block given by its top-left cell (mixed references), a formula whose
// cells lie outside its ref (beside and below it, as LibreOffice reads them
// too), and a cell that names its formula before the cell that gives it.
constexpr const char* kForeignShared = R"(
  <row r="1"><c r="A1"><v>1</v></c>
    <c r="B1"><f t="shared" ref="B1:C2" si="0">$A1+A$1*2+A1</f></c><c r="C1"><f t="shared" si="0"/></c>
    <c r="E1"><f t="shared" ref="E1:E2" si="1">H1*2</f></c><c r="F1"><f t="shared" si="1"/></c>
    <c r="H1"><v>1</v></c><c r="I1"><v>7</v></c>
    <c r="J1"><f t="shared" si="2"/><v>2</v></c><c r="M1"><v>1</v></c></row>
  <row r="2"><c r="A2"><v>10</v></c><c r="B2"><f t="shared" si="0"/></c><c r="C2"><f t="shared" si="0"/></c>
    <c r="E2"><f t="shared" si="1"/></c><c r="H2"><v>2</v></c>
    <c r="J2"><f t="shared" ref="J2:J3" si="2">M2*2</f></c><c r="M2"><v>2</v></c></row>
  <row r="3"><c r="J3"><f t="shared" si="2"/></c><c r="M3"><v>3</v></c></row>
  <row r="4"><c r="E4"><f t="shared" si="1"/></c><c r="H4"><v>4</v></c></row>)";

TEST(ForeignSharedFormulas, GiveEachCellItsOwnFormula) {
  Application app;
  RunningApplication running(app);
  Workbook& book = app.Workbooks().Add("别人的.xlsx");
  testing::HandMadeBook file;
  file.workbook = testing::workbookXml({"成绩"});
  file.sheets = {testing::worksheetXml(kForeignShared)};
  const XlsxReport report = readXlsx(testing::packageOf(file), book, "别人的.xlsx");
  EXPECT_TRUE(report.empty());
  // What LibreOffice shows for the same file, the values worked by hand.
  const struct {
    const char* cell;
    const char* formula;
    double value;
  } expected[] = {
      {"B1", "=$A1+A$1*2+A1", 4}, {"C1", "=$A1+B$1*2+B1", 13}, {"B2", "=$A2+A$1*2+A2", 22}, {"C2", "=$A2+B$1*2+B2", 40},
      {"E1", "=H1*2", 2},         {"F1", "=I1*2", 14},         {"E2", "=H2*2", 4},          {"E4", "=H4*2", 8},
      {"J1", "=M1*2", 2},         {"J2", "=M2*2", 4},          {"J3", "=M3*2", 6},
  };
  Worksheet& sheet = book.Worksheets("成绩");
  for (const auto& cell : expected) {
    SCOPED_TRACE(cell.cell);
    EXPECT_EQ(sheet.Range(cell.cell).Formula(), cell.formula);
    EXPECT_EQ(sheet.Range(cell.cell).Value(), Variant(cell.value));
  }
}

}  // namespace
}  // namespace tallowin::files
