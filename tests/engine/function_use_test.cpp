// Which functions a workbook's formulas call that the engine lacks.
#include <gtest/gtest.h>

#include "engine/FunctionUse.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

TEST(FunctionUse, ListsTheFunctionsTheEngineLacksFromCellsAndNames) {
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");
  Sheet& other = book.addSheet("汇总");
  sheet.setFormula({1, 1}, "=SUM(B1:B9)+IF(NOSUCH(1),1,2)", Notation::A1);
  sheet.setFormula({2, 1}, "=_xlfn.TEXTBEFORE(B2,\"-\")&nosuch(2)", Notation::A1);
  other.setFormula({5, 5}, "=_xlfn._xlws.SORT(成绩!B1:B9)", Notation::A1);
  book.defineName("备用", "=_xlfn.LET(x,1,x)+ROUND(1,0)", Notation::A1);
  EXPECT_EQ(functionsLacking(book), (std::vector<std::string>{"LET", "NOSUCH", "SORT", "TEXTBEFORE"}));
}

TEST(FunctionUse, ListsNothingForAWorkbookOfKnownFunctions) {
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");
  sheet.setFormula({1, 1}, "=RANK(B1,$B$1:$B$9)+XLOOKUP(1,B1:B9,C1:C9)", Notation::A1);
  EXPECT_TRUE(functionsLacking(book).empty());
}

}  // namespace
}  // namespace tallowin::engine
