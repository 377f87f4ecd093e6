// The text a printed cell shows for its value and number format.
#include "print/CellText.h"

#include <gtest/gtest.h>

#include <limits>

namespace tallowin::print {
namespace {

struct Case {
  engine::Value value;
  const char* format;
  const char* text;
};

TEST(CellText, ShowsValuesAsTheSpreadsheetDisplaysThem) {
  const std::vector<Case> cases{
      {engine::Value(150.0), "General", "150"},
      {engine::Value(0.6667), "General", "0.6667"},
      {engine::Value(1.0 / 3), "General", "0.333333333"},  // as a General cell shows it, in 11 characters
      {engine::Value(123456789012.0), "General", "1.23457E+11"},
      {engine::Value(45292.0), "yyyy-mm-dd", "2024-01-01"},
      {engine::Value(1234.5), "#,##0.00", "1,234.50"},
      {engine::Value(-1.5), "General", "-1.5"},
      {engine::Value(0.5), "0.0000", "0.5000"},
      {engine::Value(2.345), "0.00", "2.35"},  // the decimal 2.345, not the double below it
      {engine::Value(-0.004), "0.00", "0.00"},
      {engine::Value(89.5), "0", "90"},
      {engine::Value(0.256), "0%", "26%"},
      {engine::Value(0.12345), "0.0%", "12.3%"},
      {engine::Value(3.0), "0.00_ ", "3.00 "},  // the space the format leaves on the right
      {engine::Value("张三"), "0.00", "张三"},
      {engine::Value(true), "General", "TRUE"},
      {engine::Value(engine::ErrorCode::Div0), "General", "#DIV/0!"},
      {engine::Value(), "General", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cellText(c.value, c.format), c.text) << c.format << " " << c.text;
}

}  // namespace
}  // namespace tallowin::print
