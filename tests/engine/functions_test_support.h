#pragma once

// What the function library's tests share: a workbook with a marks sheet,
// and computing one formula in a spare cell of it. Each test file derives
// its own fixture from FunctionSheet (GoogleTest wants one fixture class per
// test suite name).
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/Workbook.h"

namespace tallowin::engine::testing {

struct FormulaCase {
  const char* formula;
  Value expected;
};

struct NearCase {
  const char* formula;
  double expected;
};

class FunctionSheet : public ::testing::Test {
 protected:
  static constexpr CellPos kSpare{900, 200};  // far from every test's data

  Workbook book;
  Sheet& sheet = book.addSheet("试卷分");

  Value eval(std::string_view formula) {
    sheet.setFormula(kSpare, formula, Notation::A1);
    return sheet.value(kSpare);
  }

  // Writes values down a column from `top`; an empty Value leaves a blank.
  void setColumn(std::int32_t col, std::int32_t top, const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!values[i].isEmpty()) sheet.setValue({top + static_cast<std::int32_t>(i), col}, values[i]);
  }

  void expectAll(const std::vector<FormulaCase>& cases) {
    for (const FormulaCase& c : cases) {
      SCOPED_TRACE(c.formula);
      const Value got = eval(c.formula);
      EXPECT_EQ(got, c.expected) << "got " << describe(got) << ", expected " << describe(c.expected);
    }
  }

  void expectNear(const std::vector<NearCase>& cases, double tolerance = 1e-9) {
    for (const NearCase& c : cases) {
      SCOPED_TRACE(c.formula);
      const Value got = eval(c.formula);
      ASSERT_TRUE(got.isNumber()) << describe(got);
      EXPECT_NEAR(got.asNumber(), c.expected, tolerance);
    }
  }
};

inline Value num(double n) { return Value(n); }
inline Value err(ErrorCode e) { return Value(e); }

}  // namespace tallowin::engine::testing
