// Formulas the engine cannot compute faithfully show the result their file
// stored until a cell they read changes, and then what the engine computes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Sort.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
inline void PrintTo(const Value& value, std::ostream* out) { *out << describe(value); }

namespace {

const Value kName(ErrorCode::Name);
const Value kNA(ErrorCode::NA);

TEST(ComputesFaithfully, OnlyWhatTheEngineComputesAsTheSpreadsheetDoes) {
  Workbook book;
  book.addSheet("成绩");
  book.defineName("分数", "成绩!$B$2:$B$4", Notation::A1);
  book.defineName("折算", "ROUND(NOSUCH(成绩!$B$2),0)", Notation::A1);
  struct Case {
    const char* formula;
    bool faithful;
  };
  const std::vector<Case> cases{
      {"=ROUND(B2*1.5,0)", true},
      {"=SUM(分数)", true},
      {"=RANK.EQ(B2,$B$2:$B$4)", true},
      {"=ROUND(NOSUCH(B2),0)", false},  // NOSUCH is in no library
      {"=IF(B2=\"\",0,NOSUCH(B2,\"0\"))", false},
      {"=SUM(缺的名称)", false},  // a name the file's reading left out
      {"=折算*2", false},         // a function it lacks, inside a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(computesFaithfully(*book.parseFormula(c.formula, Notation::A1, {2, 3}), book), c.faithful);
  }
  const ExprPtr array = Expr::makeArrayFormula(book.parseFormula("=SUM(B2:B4)", Notation::A1, {2, 3}));
  EXPECT_FALSE(computesFaithfully(*array, book));
}

// A file may name names that use each name twice: looked into once each,
// forty of them are forty looks, not two to the fortieth. A chain deeper
// than the evaluator follows is no faithful computation either.
TEST(ComputesFaithfully, LooksIntoEachNameOnce) {
  Workbook book;
  book.addSheet("成绩");
  book.defineName("层40", "NOSUCH(成绩!$B$2)", Notation::A1);
  for (int i = 39; i >= 1; --i)
    book.defineName("层" + std::to_string(i), "层" + std::to_string(i + 1) + "+层" + std::to_string(i + 1),
                    Notation::A1);
  EXPECT_FALSE(computesFaithfully(*book.parseFormula("=层1", Notation::A1, {1, 1}), book));

  book.defineName("链70", "成绩!$B$2", Notation::A1);
  for (int i = 69; i >= 1; --i) book.defineName("链" + std::to_string(i), "链" + std::to_string(i + 1), Notation::A1);
  EXPECT_TRUE(computesFaithfully(*book.parseFormula("=链10", Notation::A1, {1, 1}), book));
  EXPECT_FALSE(computesFaithfully(*book.parseFormula("=链1", Notation::A1, {1, 1}), book));
}

// The office's list as its file gives it: names in A, raw marks as texts in
// B, the marks in C as =ROUND(NOSUCH(Bn),0) with the results the other
// program stored, and formulas of ours in D that read C.
struct OfficeList {
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");
  Sheet& other = book.addSheet("别的");

  OfficeList() {
    const std::vector<std::tuple<const char*, const char*, double>> rows{
        {"张三", "95.4", 95}, {"李四", "88.6", 89}, {"王五", "70.5", 71}};
    std::int32_t r = 2;
    for (const auto& [name, raw, mark] : rows) {
      sheet.setValue({r, 1}, Value(name));
      sheet.setValue({r, 2}, Value(raw));
      stored(sheet, {r, 3}, "=ROUND(NOSUCH(B" + std::to_string(r) + "),0)", Value(mark));
      sheet.setFormula({r, 4}, "=C" + std::to_string(r) + "*2", Notation::A1);
      ++r;
    }
  }

  // What the file reader does with a formula it cannot compute faithfully.
  void stored(Sheet& on, CellPos pos, const std::string& formula, Value result) {
    on.setFormula(pos, formula, Notation::A1);
    on.store().find(pos)->value = std::move(result);
    book.keptResults().keep(book, on.id(), Area::cell(pos));
  }
  // An array formula in the top left cell of `cells`, its results in all.
  void storedArray(const Area& cells, const std::string& formula, const std::vector<Value>& results) {
    sheet.setFormulaTree(cells.topLeft(),
                         Expr::makeArrayFormula(book.parseFormula(formula, Notation::A1, cells.topLeft())));
    std::size_t i = 0;
    for (std::int32_t r = cells.top; r <= cells.bottom; ++r)
      for (std::int32_t c = cells.left; c <= cells.right; ++c)
        if (CellPos{r, c} == cells.topLeft())
          sheet.store().find({r, c})->value = results[i++];
        else
          sheet.setValue({r, c}, results[i++]);
    book.keptResults().keep(book, sheet.id(), cells);
  }

  std::vector<Value> column(std::int32_t col, std::int32_t top = 2) {
    return {sheet.value({top, col}), sheet.value({top + 1, col}), sheet.value({top + 2, col})};
  }
};

const std::vector<Value> kStoredMarks{Value(95.0), Value(89.0), Value(71.0)};

TEST(KeptResults, ShowTheStoredResultsWhileNothingTheyReadChanges) {
  struct Case {
    const char* change;
    std::function<void(OfficeList&)> apply;
  };
  const std::vector<Case> cases{
      {"nothing", [](OfficeList&) {}},
      {"a cell below typed",
       [](OfficeList& l) {
         l.sheet.setValue({10, 2}, Value("60"));
       }},
      {"a cell beside typed",
       [](OfficeList& l) {
         l.sheet.setValue({3, 5}, Value(1.0));
       }},
      {"another sheet typed",
       [](OfficeList& l) {
         l.other.setValue({3, 2}, Value("0"));
       }},
      {"the marks formatted",
       [](OfficeList& l) {
         l.sheet.applyFormat(Area{2, 2, 4, 2}, [](CellFormat& f) { f.numberFormat = "0.0"; });
       }},
      {"the sheet renamed", [](OfficeList& l) { l.book.renameSheet(l.sheet, "成绩表"); }},
      {"a name defined", [](OfficeList& l) { l.book.defineName("满分", "100", Notation::A1); }},
      {"a column inserted after", [](OfficeList& l) { l.book.insertColumns(l.sheet, 5, 1); }},
      {"a row inserted below", [](OfficeList& l) { l.book.insertRows(l.sheet, 5, 2); }},
      // B3 and B4 move down in their column and C3, C4 read them there.
      {"cells inserted in B",
       [](OfficeList& l) {
         l.book.insertCells(l.sheet, Area{3, 2, 3, 2}, ShiftDirection::Down);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    OfficeList list;
    c.apply(list);
    EXPECT_EQ(list.column(3), kStoredMarks);
    EXPECT_EQ(list.column(4), (std::vector<Value>{Value(190.0), Value(178.0), Value(142.0)}));
  }
}

// Each change of what C3 reads gives C3 what the engine computes, and D3
// with it; C2 and C4 keep theirs unless the change reaches them too.
TEST(KeptResults, AChangeOfWhatAFormulaReadsLetsItBeComputed) {
  struct Case {
    const char* change;
    std::function<void(OfficeList&)> apply;
    std::vector<Value> marks;
  };
  const std::vector<Value> third{Value(95.0), kName, Value(71.0)};
  const std::vector<Case> cases{
      {"typed",
       [](OfficeList& l) {
         l.sheet.setValue({3, 2}, Value("90"));
       },
       third},
      {"typed the same",
       [](OfficeList& l) {
         l.sheet.setValue({3, 2}, Value("88.6"));
       },
       third},
      {"a formula",
       [](OfficeList& l) {
         l.sheet.setFormula({3, 2}, "=\"90\"", Notation::A1);
       },
       third},
      {"cleared",
       [](OfficeList& l) {
         l.sheet.clearContents(Area{3, 2, 3, 2});
       },
       third},
      {"cleared with formats",
       [](OfficeList& l) {
         l.sheet.clearAll(Area{1, 2, 3, 2});
       },
       {kName, kName, Value(71.0)}},
      {"filled down",
       [](OfficeList& l) {
         l.book.fillDown(l.sheet, Area{2, 2, 3, 2});
       },
       third},
      {"pasted over",
       [](OfficeList& l) {
         l.book.pasteValues(l.other, Area{1, 1, 1, 1}, l.sheet, {3, 2});
       },
       third},
      {"sorted",
       [](OfficeList& l) {
         sortRows(l.book, l.sheet, Area{2, 2, 4, 2}, SortOptions{.keyColumn = 2});
       },
       {kName, kName, kName}},
      // B3 is gone; C4 now reads B3, where B4 moved, and keeps its result.
      {"deleted",
       [](OfficeList& l) {
         l.book.deleteCells(l.sheet, Area{3, 2, 3, 2}, ShiftDirection::Up);
       },
       third},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    OfficeList list;
    c.apply(list);
    EXPECT_EQ(list.column(3), c.marks);
    EXPECT_EQ(list.sheet.value({3, 4}), kName);  // D3 = C3*2
  }
}

TEST(KeptResults, FollowTheirCellsAndReferencesThroughStructureEdits) {
  OfficeList list;
  list.book.insertRows(list.sheet, 1, 2);
  list.book.deleteColumns(list.sheet, 1, 1);
  // C2:C4 are B4:B6 now, reading A4:A6.
  EXPECT_EQ(list.column(2, 4), kStoredMarks);
  EXPECT_EQ(*list.sheet.formulaText({5, 2}, Notation::A1), "=ROUND(NOSUCH(A5),0)");
  list.sheet.setValue({5, 1}, Value("60"));
  EXPECT_EQ(list.column(2, 4), (std::vector<Value>{Value(95.0), kName, Value(71.0)}));
}

TEST(KeptResults, AFormulaReadingARangeIsComputedOnceTheRangeGrows) {
  OfficeList list;
  list.stored(list.sheet, {6, 3}, "=SUM(NOSUCH(B2:B4))", Value(254.5));
  list.book.insertRows(list.sheet, 5, 1);  // below the range: it stays as it was
  EXPECT_EQ(list.sheet.value({7, 3}), Value(254.5));
  list.book.insertRows(list.sheet, 3, 1);  // inside it: the range reads one more row
  EXPECT_EQ(list.sheet.value({8, 3}), kName);
}

TEST(KeptResults, AFormulaWrittenOverIsTheTeachersAndStaysSo) {
  OfficeList list;
  list.sheet.setValue({3, 3}, Value(80.0));
  list.sheet.setValue({3, 2}, Value("60"));
  EXPECT_EQ(list.sheet.value({3, 3}), Value(80.0));
}

TEST(KeptResults, PastingValuesOntoThemselvesFreezesTheStoredResults) {
  OfficeList list;
  list.book.pasteValues(list.sheet, Area{2, 3, 4, 3}, list.sheet, {2, 3});
  list.sheet.setValue({3, 2}, Value("60"));
  EXPECT_EQ(list.column(3), kStoredMarks);
  EXPECT_FALSE(list.sheet.hasFormula({3, 3}));
}

// LEN over a range needs an array formula: computed as a plain one it
// would read one cell, so it is never computed and shows #N/A instead.
TEST(KeptResults, AnArrayFormulaKeepsAllItsCellsUntilWhatItReadsChanges) {
  OfficeList list;
  list.storedArray(Area{2, 6, 2, 6}, "=SUM(LEN(A2:A4))", {Value(6.0)});
  list.storedArray(Area{2, 7, 4, 7}, "=LEN(A2:A4)", {Value(2.0), Value(2.0), Value(2.0)});
  EXPECT_EQ(list.sheet.value({2, 6}), Value(6.0));
  EXPECT_EQ(list.column(7), (std::vector<Value>{Value(2.0), Value(2.0), Value(2.0)}));
  EXPECT_EQ(list.book.keptResults().arrayCells(list.sheet.id(), {2, 7}), (Area{2, 7, 4, 7}));
  EXPECT_EQ(*list.sheet.formulaText({2, 7}, Notation::A1), "=LEN(A2:A4)");

  list.sheet.setValue({3, 1}, Value("欧阳明"));
  EXPECT_EQ(list.sheet.value({2, 6}), kNA);
  EXPECT_EQ(list.column(7), (std::vector<Value>{kNA, kNA, kNA}));
  EXPECT_EQ(list.book.keptResults().arrayCells(list.sheet.id(), {2, 7}), std::nullopt);
}

// Its result in G3 frozen is a value, which stays when the formula in G2
// is computed; G2 frozen makes all its cells values.
TEST(KeptResults, PastingValuesOntoPartOfAnArrayFormula) {
  OfficeList list;
  list.storedArray(Area{2, 7, 4, 7}, "=LEN(A2:A4)", {Value(2.0), Value(2.0), Value(2.0)});
  list.book.pasteValues(list.sheet, Area{3, 7, 3, 7}, list.sheet, {3, 7});
  EXPECT_EQ(list.column(7), (std::vector<Value>{Value(2.0), Value(2.0), Value(2.0)}));
  list.sheet.setValue({4, 1}, Value("欧阳明"));
  EXPECT_EQ(list.column(7), (std::vector<Value>{kNA, Value(2.0), kNA}));

  OfficeList again;
  again.storedArray(Area{2, 7, 4, 7}, "=LEN(A2:A4)", {Value(2.0), Value(2.0), Value(2.0)});
  again.book.pasteValues(again.sheet, Area{2, 7, 2, 7}, again.sheet, {2, 7});
  again.sheet.setValue({4, 1}, Value("欧阳明"));
  EXPECT_EQ(again.column(7), (std::vector<Value>{Value(2.0), Value(2.0), Value(2.0)}));
}

TEST(KeptResults, WritingIntoAnArrayFormulaBreaksItWhole) {
  OfficeList list;
  list.storedArray(Area{2, 7, 4, 7}, "=LEN(A2:A4)", {Value(2.0), Value(2.0), Value(2.0)});
  list.sheet.setValue({3, 7}, Value(5.0));
  EXPECT_EQ(list.column(7), (std::vector<Value>{kNA, Value(5.0), kNA}));
}

TEST(KeptResults, NamesAreFollowedAndTheirChangeCounts) {
  struct Case {
    const char* change;
    std::function<void(OfficeList&)> apply;
  };
  const std::vector<Case> cases{
      {"what the name names typed",
       [](OfficeList& l) {
         l.sheet.setValue({2, 2}, Value("60"));
       }},
      {"the name defined anew", [](OfficeList& l) { l.book.defineName("首分", "成绩!$B$3", Notation::A1); }},
      {"the name removed", [](OfficeList& l) { l.book.removeName("首分"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    OfficeList list;
    list.book.defineName("首分", "成绩!$B$2", Notation::A1);
    list.stored(list.sheet, {6, 3}, "=NOSUCH(首分)", Value(95.4));
    EXPECT_EQ(list.sheet.value({6, 3}), Value(95.4));
    c.apply(list);
    EXPECT_EQ(list.sheet.value({6, 3}), kName);
  }
}

// What INDIRECT reads cannot be told from its text: any change counts.
TEST(KeptResults, AComputedReferenceReadsEverything) {
  OfficeList list;
  list.stored(list.sheet, {6, 3}, "=NOSUCH(INDIRECT(\"B2\"))", Value(95.4));
  list.other.setValue({50, 50}, Value(1.0));
  EXPECT_EQ(list.sheet.value({6, 3}), kName);
  EXPECT_EQ(list.column(3), kStoredMarks);
}

TEST(KeptResults, ADeletedSheetReleasesWhatReadsItAndForgetsWhatWasOnIt) {
  OfficeList list;
  list.other.setValue({1, 1}, Value("5"));
  list.stored(list.sheet, {6, 3}, "=NOSUCH(别的!A1)", Value(5.0));
  list.stored(list.other, {2, 1}, "=NOSUCH(成绩!B2)", Value(95.4));
  list.book.deleteSheet(list.other);
  EXPECT_EQ(list.sheet.value({6, 3}), kName);
  list.sheet.setValue({2, 2}, Value("60"));  // what the deleted sheet's formula read
  EXPECT_EQ(list.column(3), (std::vector<Value>{kName, Value(89.0), Value(71.0)}));
}

}  // namespace
}  // namespace tallowin::engine
