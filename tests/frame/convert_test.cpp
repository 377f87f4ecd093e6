#include <gtest/gtest.h>

#include "frame/Convert.h"
#include "host/Error.h"

namespace tallowin::convert {
namespace {

using engine::Value;

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double number;
  };
  for (const Case& c : std::vector<Case>{{"3", 3},
                                         {"2abc", 2},
                                         {"abc", 0},
                                         {"", 0},
                                         {"  12  ", 12},
                                         {"1 2", 12},  // blanks are skipped wherever they are
                                         {"-4", -4},
                                         {"+5", 5},
                                         {"2.5次", 2.5},
                                         {".5", 0.5},
                                         {"1.2.3", 1.2},
                                         {"1e3", 1000},
                                         {"1E", 1},
                                         {"1D2", 100},
                                         {"&H1F", 31},
                                         {"&O17", 15},
                                         {"-", 0},
                                         {"第3次", 0},
                                         {"99999", 99999}}) {
    EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.number) << c.text;
  }
}

TEST(ToInt16, HalvesGoToTheEvenInteger) {
  struct Case {
    double number;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{1.5, 2},
                                         {2.5, 2},
                                         {3.5, 4},
                                         {-1.5, -2},
                                         {-2.5, -2},
                                         {0.4999, 0},
                                         {2.51, 3},
                                         {32767, 32767},
                                         {-32768, -32768},
                                         {32767.4, 32767},
                                         {-32768.5, -32768}}) {
    EXPECT_EQ(toInt16(c.number), c.expected) << c.number;
  }
}

TEST(ToInt16, OutOfRangeIsTheOverflowError) {
  for (double n : {32767.5, 32768.0, -32769.0, 1e10}) {
    try {
      toInt16(n);
      ADD_FAILURE() << n;
    } catch (const host::Error& e) {
      EXPECT_EQ(e.number(), host::kOverflow);
    }
  }
}

TEST(ToInt16, FromCellValues) {
  EXPECT_EQ(toInt16(Value()), 0);
  EXPECT_EQ(toInt16(Value(40.0)), 40);
  EXPECT_EQ(toInt16(Value("12")), 12);
  EXPECT_EQ(toInt16(Value(true)), -1);
  EXPECT_EQ(toInt16(Value(false)), 0);
  for (const Value& bad : {Value("abc"), Value(engine::ErrorCode::NA)}) {
    try {
      toInt16(bad);
      ADD_FAILURE() << describe(bad);
    } catch (const host::Error& e) {
      EXPECT_EQ(e.number(), host::kTypeMismatch);
    }
  }
}

TEST(RoundHalfEven, OnTheDouble) {
  struct Case {
    double number;
    int decimals;
    double expected;
  };
  for (const Case& c : std::vector<Case>{{100.0 / 150.0, 4, 0.6667},
                                         {0.125, 2, 0.12},
                                         {0.375, 2, 0.38},
                                         {2.5, 0, 2},
                                         {3.5, 0, 4},
                                         {-2.5, 0, -2},
                                         {72.25, 1, 72.2},
                                         {72.35, 1, 72.4},  // 723.5 goes to the even 724
                                         {1.0 / 3.0 * 100, 2, 33.33},
                                         {-0.04, 1, 0}}) {
    EXPECT_DOUBLE_EQ(roundHalfEven(c.number, c.decimals), c.expected) << c.number;
  }
}

TEST(NumberText, AsTheHostShowsNumbers) {
  EXPECT_EQ(numberText(150), "150");
  EXPECT_EQ(numberText(0.6667), "0.6667");
  EXPECT_EQ(numberText(-1.3), "-1.3");
}

}  // namespace
}  // namespace tallowin::convert
