// References beyond one area of one sheet: the same cells of several sheets
// (3-D references), names that belong to one sheet, and INDEX over several
// areas.
#include <gtest/gtest.h>

#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

const Value kValueError(ErrorCode::Value);

// Three class sheets with marks in A1:B2 and a summary sheet after them.
class SheetSpans : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& first = book.addSheet("一班");
  Sheet& second = book.addSheet("二班");
  Sheet& third = book.addSheet("三 班");
  Sheet& summary = book.addSheet("汇总");

  void SetUp() override {
    double mark = 1;
    for (Sheet* s : {&first, &second, &third})
      for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c) s->setValue({r, c}, Value(mark++));
    second.setValue({3, 3}, Value("缺考"));
  }
  Value eval(std::string_view formula) {
    summary.setFormula({10, 10}, formula, Notation::A1);
    return summary.value({10, 10});
  }
};

TEST_F(SheetSpans, SumCountAndAverageReadEverySheetOfTheSpan) {
  struct Case {
    const char* formula;
    Value expected;
  };
  const std::vector<Case> cases{
      {"=SUM(一班:'三 班'!A1)", Value(1.0 + 5 + 9)},
      {"=SUM('一班:三 班'!A1:B2)", Value(78.0)},
      {"=COUNTA(一班:二班!C3)", Value(1.0)},
      {"=COUNTA(一班:'三 班'!A1)", Value(3.0)},
      {"=COUNT(一班:'三 班'!A1:B2,1)", Value(13.0)},
      {"=AVERAGE(二班:'三 班'!B2)", Value(10.0)},
      {"=MAX('三 班:一班'!A1)", Value(9.0)},  // written last to first: the same sheets
      {"=SUM(一班:一班!A1:A2)", Value(4.0)},
      {"=MIN(一班:二班!A1)+1", Value(2.0)},
      // Other functions and operators take no span, as in the spreadsheet.
      {"=一班:二班!A1", kValueError},
      {"=一班:二班!A1+1", kValueError},
      {"=VLOOKUP(1,一班:二班!A1:B2,2,FALSE)", kValueError},
      {"=SUMPRODUCT(一班:二班!A1:B2)", kValueError},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.formula), c.expected) << c.formula << ": " << describe(eval(c.formula));
}

TEST_F(SheetSpans, FollowTheTabOrderAndPrintAsWritten) {
  summary.setFormula({5, 5}, "=SUM(一班:'三 班'!A1)", Notation::A1);
  EXPECT_EQ(summary.formulaText({5, 5}, Notation::A1), "=SUM('一班:三 班'!A1)");
  summary.setFormula({1, 2}, "=SUM(一班:二班!$A$1:B2)", Notation::A1);
  EXPECT_EQ(summary.formulaText({1, 2}, Notation::A1), "=SUM(一班:二班!$A$1:B2)");
  EXPECT_EQ(summary.formulaText({1, 2}, Notation::R1C1), "=SUM(一班:二班!R1C1:R[1]C)");
  // A sheet moved into the span is read too; the span's ends stay.
  summary.setValue({1, 1}, Value(100.0));
  EXPECT_EQ(summary.value({5, 5}), Value(15.0));
  book.moveSheet(summary, 1);
  EXPECT_EQ(summary.value({5, 5}), Value(115.0));
  book.renameSheet(second, "新二班");
  EXPECT_EQ(summary.formulaText({1, 2}, Notation::A1), "=SUM(一班:新二班!$A$1:B2)");
}

TEST_F(SheetSpans, ASpanWhoseEndIsDeletedIsARefError) {
  summary.setFormula({1, 1}, "=SUM(一班:二班!A1)", Notation::A1);
  book.deleteSheet(second);
  EXPECT_EQ(summary.value({1, 1}), Value(ErrorCode::Ref));
  EXPECT_EQ(summary.formulaText({1, 1}, Notation::A1), "=SUM(#REF!)");
}

TEST_F(SheetSpans, MoveWithTheirCellAndStayWhenOneSheetOfTheSpanIsEdited) {
  summary.setFormula({2, 1}, "=SUM(一班:二班!A1)", Notation::A1);
  summary.setFormula({3, 1}, "=SUM(一班:二班!$A$1)", Notation::A1);
  book.insertRows(summary, 1, 2);
  EXPECT_EQ(summary.formulaText({4, 1}, Notation::A1), "=SUM(一班:二班!A1)");  // the same cells
  EXPECT_EQ(summary.formulaText({5, 1}, Notation::A1), "=SUM(一班:二班!$A$1)");
  book.insertRows(first, 1, 1);
  EXPECT_EQ(summary.formulaText({5, 1}, Notation::A1), "=SUM(一班:二班!$A$1)");
  EXPECT_EQ(summary.value({5, 1}), Value(5.0));  // 一班's A1 is empty now
}

TEST_F(SheetSpans, TextsThatAreNoSpanAreNotTakenForOne) {
  // A name and a reference with the range operator between them.
  book.defineName("起点", "=一班!$A$1", Notation::A1);
  EXPECT_EQ(eval("=SUM(起点:一班!B2)"), Value(10.0));
  EXPECT_THROW(summary.setFormula({1, 1}, "=SUM(一班:四班!A1)", Notation::A1), EngineError);
  EXPECT_THROW(summary.setFormula({1, 1}, "=SUM('一班:四班'!A1)", Notation::A1), EngineError);
  EXPECT_THROW(summary.setFormula({1, 1}, "=SUM('一班:二班'!)", Notation::A1), EngineError);
}

class SheetNames : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& first = book.addSheet("一班");
  Sheet& second = book.addSheet("二班");

  void SetUp() override {
    first.setValue({1, 1}, Value(65.0));
    second.setValue({1, 1}, Value(5.0));
    book.defineName("及格线", "=$A$1", Notation::A1, kNoSheet, {1, 1}, first.id());
    book.defineName("及格线", "=二班!$A$1", Notation::A1);
  }
};

TEST_F(SheetNames, ASheetsOwnNameComesBeforeTheWorkbooks) {
  first.setFormula({2, 1}, "=及格线", Notation::A1);
  second.setFormula({2, 1}, "=及格线", Notation::A1);
  second.setFormula({3, 1}, "=一班!及格线+1", Notation::A1);
  EXPECT_EQ(first.value({2, 1}), Value(65.0));
  EXPECT_EQ(second.value({2, 1}), Value(5.0));
  EXPECT_EQ(second.value({3, 1}), Value(66.0));
  EXPECT_EQ(second.formulaText({3, 1}, Notation::A1), "=一班!及格线+1");
  // Its unqualified references mean its own sheet.
  EXPECT_EQ(book.nameFormulaText(*book.findName("及格线", first.id()), Notation::A1), "=一班!$A$1");
  EXPECT_EQ(book.findName("及格线")->scope, kNoSheet);
}

TEST_F(SheetNames, AreReplacedRemovedAndDeletedWithTheirSheet) {
  book.defineName("及格线", "=60", Notation::A1, kNoSheet, {1, 1}, first.id());
  EXPECT_EQ(book.names().size(), 2u);
  first.setFormula({2, 1}, "=及格线", Notation::A1);
  EXPECT_EQ(first.value({2, 1}), Value(60.0));
  book.removeName("及格线", first.id());
  EXPECT_EQ(first.value({2, 1}), Value(5.0));  // the workbook's now
  book.defineName("线", "=1", Notation::A1, kNoSheet, {1, 1}, second.id());
  second.setFormula({2, 1}, "=线", Notation::A1);
  first.setFormula({3, 1}, "=线", Notation::A1);  // another sheet's own name is not seen here
  EXPECT_EQ(second.value({2, 1}), Value(1.0));
  EXPECT_EQ(first.value({3, 1}), Value(ErrorCode::Name));
  book.deleteSheet(second);
  EXPECT_EQ(book.findName("线", kNoSheet), nullptr);
  EXPECT_EQ(book.names().size(), 1u);
}

class SeveralAreas : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");
  Sheet& other = book.addSheet("其他");

  void SetUp() override {
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c) sheet.setValue({r, c}, Value(r * 10.0 + c));
  }
  Value eval(std::string_view formula) {
    sheet.setFormula({20, 20}, formula, Notation::A1);
    return sheet.value({20, 20});
  }
};

TEST_F(SeveralAreas, IndexPicksTheAreaAndAreasCountsThem) {
  struct Case {
    const char* formula;
    Value expected;
  };
  const std::vector<Case> cases{
      {"=INDEX((A1:B2,D1:E2),1,1,2)", Value(14.0)},
      {"=INDEX((A1:B2,D1:E2),2,2,1)", Value(22.0)},
      {"=INDEX((A1:B2,D1:E2),2,1)", Value(21.0)},  // the first area unless told
      {"=SUM(INDEX((A1:B2,D1:E2),0,2,2))", Value(15.0 + 25)},
      {"=INDEX((A1:B2,(D1:E2)),1,2,2)", Value(15.0)},
      {"=INDEX((A1:B2,D1:E2),1,1,3)", Value(ErrorCode::Ref)},
      {"=INDEX((A1:B2,D1:E2),1,1,0)", Value(ErrorCode::Ref)},
      {"=INDEX((A1:B2,D1:E2),3,1,2)", Value(ErrorCode::Ref)},
      {"=INDEX(A1:B2,1,1,2)", Value(ErrorCode::Ref)},
      {"=INDEX((A1:B2,其他!A1:B2),1,1,2)", Value(0.0)},  // an empty cell of another sheet
      {"=AREAS((A1:B2,D1:E2,C1))", Value(3.0)},
      {"=AREAS(A1:B2)", Value(1.0)},
      {"=AREAS(1/0)", Value(ErrorCode::Div0)},
      // The functions that sum, count or average read every area.
      {"=SUM((A1,B1:C1),1)", Value(11.0 + 12 + 13 + 1)},
      {"=COUNTA((A1:B1,其他!A1:B1,E2))", Value(3.0)},
      {"=AVERAGE((A1,E2))", Value(18.0)},
      {"=MAX((A1:A2,E1))", Value(21.0)},
      {"=COUNT((其他!A1:B2,其他!C3))", Value(0.0)},
      {"=SUMIF((A1,B1),\">0\")", Value(ErrorCode::Value)},  // no other function does
      {"=(A1,B1)", Value(ErrorCode::Value)},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.formula), c.expected) << c.formula << ": " << describe(eval(c.formula));
}

TEST_F(SeveralAreas, PrintAsWrittenAndRefuseConstants) {
  sheet.setFormula({20, 1}, "=INDEX(( A1:B2 , $D$1:E2 ),1,1,2)", Notation::A1);
  EXPECT_EQ(sheet.formulaText({20, 1}, Notation::A1), "=INDEX((A1:B2,$D$1:E2),1,1,2)");
  EXPECT_THROW(sheet.setFormula({20, 1}, "=INDEX((A1:B2,1),1,1,2)", Notation::A1), EngineError);
  EXPECT_THROW(sheet.setFormula({20, 1}, "=INDEX((A1:B2,D1:E2,1,1,2)", Notation::A1), EngineError);
  // Rows inserted above move every area.
  book.insertRows(sheet, 1, 1);
  EXPECT_EQ(sheet.formulaText({21, 1}, Notation::A1), "=INDEX((A2:B3,$D$2:E3),1,1,2)");
  EXPECT_EQ(sheet.value({21, 1}), Value(14.0));
}

}  // namespace
}  // namespace tallowin::engine
