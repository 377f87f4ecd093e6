// The add-in's arithmetic on a cell's value, which the converted and
// standard scores rely on: what counts as a number and what stops a run.
#include <gtest/gtest.h>

#include "frame/Convert.h"
#include "support/host_errors.h"

namespace tallowin::convert {
namespace {

using engine::Value;

TEST(ArithmeticValue, ReadsWhatTheAddInsArithmeticTakes) {
  const std::vector<std::pair<Value, double>> cases{{Value(), 0},       {Value(85.5), 85.5}, {Value(-3.0), -3},
                                                    {Value(true), -1},  {Value(false), 0},   {Value("85"), 85},
                                                    {Value("1e2"), 100}};
  for (const auto& [value, number] : cases) EXPECT_EQ(arithmeticValue(value), number) << engine::describe(value);
}

TEST(ArithmeticValue, RefusesATextThatIsNoNumberAndAnErrorValue) {
  for (const Value& value :
       {Value("缺考"), Value("85分"), Value(engine::ErrorCode::Div0), Value(engine::ErrorCode::NA)})
    EXPECT_EQ(host::errorNumber([&] { arithmeticValue(value); }), host::kTypeMismatch) << engine::describe(value);
}

}  // namespace
}  // namespace tallowin::convert
