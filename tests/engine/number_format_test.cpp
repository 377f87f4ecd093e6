// The engine's number formatter: the codes teachers' workbooks use, and how
// TEXT, FIXED and DOLLAR write with them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/NumberFormat.h"
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

struct FormatCase {
  double number;
  const char* code;
  std::optional<std::string> expected;
};

TEST(NumberFormat, NumberCodes) {
  const FormatCase cases[] = {
      {95.5, "0", "96"},
      {2.5, "0", "3"},  // halves away from zero
      {-2.5, "0", "-3"},
      {1.005, "0.00", "1.01"},  // the 15-digit decimal form is rounded
      {95, "0.00", "95.00"},
      {0.5, "#.00", ".50"},
      {0.5, "0.##", "0.5"},
      {12, "0.##", "12."},
      {1234567.891, "#,##0", "1,234,568"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {-1234.5, "#,##0.0", "-1,234.5"},
      {999, "#,##0", "999"},
      {0, "#,##0", "0"},
      {0.853, "0%", "85%"},
      {0.8536, "0.0%", "85.4%"},
      {1234567, "#,##0,", "1,235"},  // a comma after the digits divides by 1000
      {7, "000", "007"},
      {5, "?0", " 5"},
      {1.5, "0.0?", "1.5 "},
      {12345.678, "0.00E+00", "1.23E+04"},
      {0.00012, "0.0E+0", "1.2E-4"},
      {9.99, "0.0E+00", "1.0E+01"},
      {95, "0\"分\"", "95分"},
      {95, "0分", "95分"},
      {95, "\\#0", "#95"},
      {-5, "0;(0)", "(5)"},
      {0, "0;-0;\"零\"", "零"},
      {5, "0;-0;\"零\"", "5"},
      {-5, "0;-0;\"零\"", "-5"},
      {85, "[>=60]\"及格\";\"不及格\"", "及格"},
      {45, "[>=60]\"及格\";\"不及格\"", "不及格"},
      {1.5, "General", "1.5"},
      {-1.5, "General", "-1.5"},
      {1.0 / 3, "General", "0.333333333"},
      {123, "@", "123"},
      {95, "[Red]0", "95"},
      {95, "0_ ", "95 "},
      {95, "0 x", std::nullopt},  // a letter no code has
      {95, "\"unclosed", std::nullopt},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.number));
    EXPECT_EQ(formatNumber(c.number, c.code), c.expected);
  }
}

// 45536 is Sunday 2024-09-01; .75 is 18:00.
TEST(NumberFormat, DateAndTimeCodes) {
  const FormatCase cases[] = {
      {45536, "yyyy-mm-dd", "2024-09-01"},
      {45536, "yyyy\"年\"m\"月\"d\"日\"", "2024年9月1日"},
      {45536, "yyyy年m月d日", "2024年9月1日"},
      {45536, "yy/m/d", "24/9/1"},
      {45536, "mmm d, yyyy", "Sep 1, 2024"},
      {45536, "mmmm", "September"},
      {45536, "dddd", "Sunday"},
      {45536, "ddd", "Sun"},
      {45536, "aaaa", "星期日"},
      {45536.75, "h:mm", "18:00"},
      {45536.75, "hh:mm:ss AM/PM", "06:00:00 PM"},
      {45536.75, "上午/下午h时", "下午6时"},
      {0.3125, "h:mm", "7:30"},
      {0.3125, "mm:ss", "30:00"},  // m before s is minutes
      {1.5, "[h]:mm", "36:00"},
      {45536.99999999, "yyyy-mm-dd hh:mm:ss", "2024-09-02 00:00:00"},  // rounded to the second
      {-1, "yyyy-mm-dd", std::nullopt},
      {2958466, "yyyy", std::nullopt},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.number));
    EXPECT_EQ(formatNumber(c.number, c.code), c.expected);
  }
}

TEST(NumberFormat, TextSections) {
  EXPECT_EQ(formatText("缺考", "0;-0;0;\"（\"@\"）\""), "（缺考）");
  EXPECT_EQ(formatText("缺考", "@\"同学\""), "缺考同学");
  EXPECT_EQ(formatText("缺考", "0.00"), "缺考");
}

class TextFunction : public FunctionSheet {};

TEST_F(TextFunction, TextAndFixed) {
  sheet.setValue({1, 1}, num(0.8536));
  sheet.setValue({2, 1}, Value("缺考"));
  expectAll({
      {"=TEXT(A1,\"0.0%\")", Value("85.4%")},
      {"=TEXT(45536,\"yyyy-mm-dd\")", Value("2024-09-01")},
      {"=TEXT(\"95\",\"0.0\")", Value("95.0")},  // a number written as text
      {"=TEXT(A2,\"0.0\")", Value("缺考")},
      {"=TEXT(Z99,\"0.0\")", Value("0.0")},
      {"=TEXT(1234.5,\"#,##0\")", Value("1,235")},
      {"=TEXT(-0.004,\"0.00\")", Value("0.00")},  // no sign before nothing but zeros, as LibreOffice
      {"=TEXT(-0.005,\"0.00\")", Value("-0.01")},
      {"=TEXT(95,\"0 x\")", err(ErrorCode::Value)},
      {"=TEXT(-1,\"yyyy\")", err(ErrorCode::Value)},
      {"=TEXT(1/0,\"0\")", err(ErrorCode::Div0)},
      {"=FIXED(1234.567)", Value("1,234.57")},
      {"=FIXED(1234.567,1,TRUE)", Value("1234.6")},
      {"=FIXED(1234.567,-2)", Value("1,200")},
      {"=FIXED(-0.5,0)", Value("-1")},
      {"=FIXED(1,128)", err(ErrorCode::Value)},
      {"=FIXED(\"x\")", err(ErrorCode::Value)},
  });
}

TEST_F(TextFunction, DollarWritesTheCurrencyFormat) {
  sheet.setValue({1, 1}, num(-2.5));
  expectAll({
      {"=DOLLAR(1234.567)", Value("$1,234.57")},
      {"=DOLLAR(1234.567,-2)", Value("$1,200")},
      {"=DOLLAR(0.5,0)", Value("$1")},
      {"=DOLLAR(12,1)", Value("$12.0")},
      {"=DOLLAR(-1234.567)", Value("($1,234.57)")},
      {"=DOLLAR(A1,0)", Value("($3)")},     // halves away from zero
      {"=DOLLAR(-0.004)", Value("$0.00")},  // rounded to nothing first
      {"=DOLLAR(1,128)", err(ErrorCode::Value)},
      {"=DOLLAR(\"x\")", err(ErrorCode::Value)},
      {"=DOLLAR(1/0)", err(ErrorCode::Div0)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
