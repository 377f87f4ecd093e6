#include <gtest/gtest.h>

#include "engine/NumberText.h"

namespace tallowin::engine {
namespace {

TEST(NumberText, AsTheSpreadsheetWritesNumbersInText) {
  struct Case {
    double number;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{150, "150"},
                                         {0.6667, "0.6667"},
                                         {-1.3, "-1.3"},
                                         {0, "0"},
                                         {-0.0, "0"},
                                         {1.0 / 3, "0.333333333333333"},
                                         {2.0 / 3, "0.666666666666667"},
                                         {0.1 + 0.2, "0.3"},
                                         {123456789012345.0, "123456789012345"},
                                         {1e15, "1E+15"},
                                         {1e20, "1E+20"},
                                         {1.5e-10, "1.5E-10"},
                                         {0.00001, "0.00001"}}) {
    EXPECT_EQ(numberToText(c.number), c.text) << c.number;
  }
}

// What a cell in the General format shows, as the spreadsheet shows it in a
// column of the standard width: at most 11 characters besides the sign.
TEST(NumberText, AsACellInTheGeneralFormatShowsNumbers) {
  struct Case {
    double number;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{100000, "100000"},
                                         {0, "0"},
                                         {-0.0, "0"},
                                         {150, "150"},
                                         {-1.3, "-1.3"},
                                         {0.6667, "0.6667"},
                                         {0.1 + 0.2, "0.3"},
                                         {1.0 / 3, "0.333333333"},
                                         {2.0 / 3, "0.666666667"},
                                         {-2.0 / 3, "-0.666666667"},
                                         {12345678901, "12345678901"},
                                         {-12345678901, "-12345678901"},
                                         {123456789012, "1.23457E+11"},
                                         {1234567.891234, "1234567.891"},
                                         {1234567890.5, "1234567891"},
                                         {99999.9999999, "100000"},
                                         {99999999999.6, "1E+11"},
                                         {0.9999999999, "1"},
                                         {1e15, "1E+15"},
                                         {-1.5e-10, "-1.5E-10"},
                                         {0.00001, "0.00001"},
                                         {0.000012345, "0.000012345"},
                                         {0.0000123456789, "1.23457E-05"},
                                         {0.000123456789, "0.000123457"},
                                         {0.000000001, "0.000000001"},
                                         {0.0000000015, "1.5E-09"},
                                         {9.999996e99, "1E+100"},
                                         {1.23456789e100, "1.2346E+100"},
                                         {-2.5e-300, "-2.5E-300"}}) {
    EXPECT_EQ(generalText(c.number), c.text) << c.number;
  }
}

TEST(NumberText, ReadsTypedNumbers) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  for (const Case& c : std::vector<Case>{{"150", 150},
                                         {" 95.5 ", 95.5},
                                         {"-3", -3},
                                         {"+3", 3},
                                         {".5", 0.5},
                                         {"5.", 5},
                                         {"1E3", 1000},
                                         {"1e-2", 0.01},
                                         {"50%", 0.5},
                                         {"", std::nullopt},
                                         {"  ", std::nullopt},
                                         {"abc", std::nullopt},
                                         {"2abc", std::nullopt},
                                         {"1E", std::nullopt},
                                         {"--1", std::nullopt},
                                         {"1.2.3", std::nullopt},
                                         {"1e999", std::nullopt},
                                         {"%", std::nullopt}}) {
    EXPECT_EQ(parseNumberText(c.text), c.number) << c.text;
  }
}

}  // namespace
}  // namespace tallowin::engine
