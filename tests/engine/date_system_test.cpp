// Workbooks of the 1904 date system: the date functions and TEXT read and
// give its serials (0 is 1904-01-01), computing as in the 1900 system.
#include <gtest/gtest.h>

#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

class DateSystems : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("日期");

  void SetUp() override {
    book.volatileSources().now = [] { return 45536.75; };  // 2024-09-01 18:00 in the 1900 system
    book.setDateSystem(DateSystem::From1904);
  }
  Value eval(std::string_view formula) {
    sheet.setFormula({1, 1}, formula, Notation::A1);
    return sheet.value({1, 1});
  }
};

// 2024-09-01 is 45536 in the 1900 system and 44074 in the 1904 system.
TEST_F(DateSystems, DateFunctionsCountFrom1904) {
  struct Case {
    const char* formula;
    Value expected;
  };
  const std::vector<Case> cases{
      {"=DATE(2024,9,1)", Value(44074.0)},
      {"=DATE(1904,1,1)", Value(0.0)},
      {"=DATE(1903,12,31)", Value(ErrorCode::Num)},  // before the system's first day
      {"=YEAR(0)*10000+MONTH(0)*100+DAY(0)", Value(19040101.0)},
      {"=YEAR(44074.9)", Value(2024.0)},
      {"=WEEKDAY(0)", Value(6.0)},  // 1904-01-01 was a Friday
      {"=WEEKDAY(44074,2)", Value(7.0)},
      {"=EDATE(44074,1)", Value(44104.0)},
      {"=EOMONTH(44074,0)", Value(44103.0)},
      {"=EDATE(10,-1)", Value(ErrorCode::Num)},
      {"=DATEVALUE(\"2024-09-01\")", Value(44074.0)},
      {"=DATEVALUE(\"1903-12-31\")", Value(ErrorCode::Value)},
      {"=DATEDIF(0,366,\"Y\")", Value(1.0)},  // 1904 was a leap year
      {"=DATEDIF(0,44074,\"YD\")", Value(244.0)},
      {"=TODAY()", Value(44074.0)},
      {"=NOW()", Value(44074.75)},
      {"=YEAR(2957003)", Value(9999.0)},  // 9999-12-31
      {"=YEAR(2957004)", Value(ErrorCode::Num)},
      {"=YEAR(-1)", Value(ErrorCode::Num)},
      {"=TEXT(44074,\"yyyy-mm-dd\")", Value("2024-09-01")},
      {"=TEXT(0.5,\"yyyy-mm-dd hh:mm\")", Value("1904-01-01 12:00")},
      {"=TEXT(44074,\"dddd\")", Value("Sunday")},
      {"=TEXT(44074,\"0.0\")", Value("44074.0")},  // numbers are no dates
      {"=HOUR(44074.75)", Value(18.0)},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.formula), c.expected) << c.formula << ": " << describe(eval(c.formula));
}

TEST_F(DateSystems, ChangingTheSystemRecomputes) {
  EXPECT_EQ(eval("=DATE(2024,9,1)"), Value(44074.0));
  book.setDateSystem(DateSystem::From1900);
  EXPECT_EQ(sheet.value({1, 1}), Value(45536.0));
  EXPECT_EQ(eval("=YEAR(0)"), Value(1900.0));
}

}  // namespace
}  // namespace tallowin::engine
