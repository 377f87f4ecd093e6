// COUNTIF, SUMIF and AVERAGEIF: the criteria texts of the marks sheets and
// the rules about kinds, wildcards and blank cells; COUNTIFS, SUMIFS,
// AVERAGEIFS, MAXIFS and MINIFS over several ranges.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class CriteriaFunctions : public FunctionSheet {
 protected:
  void SetUp() override {
    // B1:B12, one cell of each kind that matters:
    //  1: 95      2: 60      3: "60"    4: 59.5   5: "张三"  6: "ABC"
    //  7: TRUE    8: =""     9: blank  10: 0     11: "a*c" 12: #N/A
    setColumn(2, 1,
              {num(95), num(60), Value("60"), num(59.5), Value("张三"), Value("ABC"), Value(true), Value(), Value(),
               num(0), Value("a*c"), err(ErrorCode::NA)});
    sheet.setFormula({8, 2}, "=\"\"", Notation::A1);
    // C1:C12 = 1, 2, 4, … 2048: a SUMIF over them tells which rows matched.
    for (std::int32_t row = 1; row <= 12; ++row) sheet.setValue({row, 3}, num(static_cast<double>(1 << (row - 1))));
    sheet.setValue({1, 6}, num(60));  // F1: a threshold
  }
};

TEST_F(CriteriaFunctions, CountIfCriteria) {
  expectAll({
      {"=COUNTIF(B1:B12,\">=0\")", num(4)},  // 95 60 59.5 0: numbers only
      {"=COUNTIF(B1:B12,\"<60\")", num(2)},  // 59.5 0
      {"=COUNTIF(B1:B12,\"<\"&60)", num(2)},
      {"=COUNTIF(B1:B12,\">=\"&F1)", num(2)},  // 95 60, not the text "60"
      {"=COUNTIF(B1:B12,\"<=59.5\")", num(2)},
      {"=COUNTIF(B1:B12,\">100\")", num(0)},
      {"=COUNTIF(B1:B12,60)", num(2)},  // a bare number matches the text "60" too
      {"=COUNTIF(B1:B12,\"60\")", num(2)},
      {"=COUNTIF(B1:B12,\"=60\")", num(2)},
      {"=COUNTIF(B1:B12,\"<>60\")", num(10)},  // everything else, the blank included
      {"=COUNTIF(B1:B12,\"abc\")", num(1)},    // caseless
      {"=COUNTIF(B1:B12,\"=abc\")", num(1)},
      {"=COUNTIF(B1:B12,\"<>abc\")", num(11)},
      {"=COUNTIF(B1:B12,\"a*\")", num(2)},  // "ABC" and "a*c"
      {"=COUNTIF(B1:B12,\"a?c\")", num(2)},
      {"=COUNTIF(B1:B12,\"a~*c\")", num(1)},  // ~ makes the star literal
      {"=COUNTIF(B1:B12,\"张*\")", num(1)},
      {"=COUNTIF(B1:B12,\"??\")", num(2)},  // "60" and "张三": ? is one character
      {"=COUNTIF(B1:B12,\"*\")", num(5)},   // every text, the empty one included
      {"=COUNTIF(B1:B12,\"\")", num(2)},    // the blank and the empty text
      {"=COUNTIF(B1:B12,\"=\")", num(1)},   // the blank only
      {"=COUNTIF(B1:B12,\"<>\")", num(11)},
      {"=COUNTIF(B1:B12,TRUE)", num(1)},
      {"=COUNTIF(B1:B12,\"true\")", num(1)},
      {"=COUNTIF(B1:B12,\"#N/A\")", num(1)},
      {"=COUNTIF(B1:B12,Z99)", num(1)},  // an empty criterion cell means 0
      {"=COUNTIF(5,\">0\")", err(ErrorCode::Value)},
      {"=countif(B1:B12,\">=0\")", num(4)},
  });
}

TEST_F(CriteriaFunctions, OrderedComparisonsKeepToTheOperandsKind) {
  // E1:E5 = "apple", "Banana", "cherry", 5, TRUE
  setColumn(5, 1, {Value("apple"), Value("Banana"), Value("cherry"), num(5), Value(true)});
  expectAll({
      {"=COUNTIF(E1:E5,\"<b\")", num(1)},
      {"=COUNTIF(E1:E5,\">=banana\")", num(2)},
      {"=COUNTIF(E1:E5,\"<10\")", num(1)},
      {"=COUNTIF(E1:E5,\">FALSE\")", num(1)},
  });
}

TEST_F(CriteriaFunctions, WildcardPatterns) {
  // G1:G6 = "a~b", "abc", "aXbYc", "ab", "a?", "张三丰"
  setColumn(7, 1, {Value("a~b"), Value("abc"), Value("aXbYc"), Value("ab"), Value("a?"), Value("张三丰")});
  expectAll({
      {"=COUNTIF(G1:G6,\"a~b\")", num(1)},  // ~ before a plain letter is itself
      {"=COUNTIF(G1:G6,\"a*b*c\")", num(2)},
      {"=COUNTIF(G1:G6,\"*b\")", num(2)},
      {"=COUNTIF(G1:G6,\"?*\")", num(6)},
      {"=COUNTIF(G1:G6,\"a~?\")", num(1)},
      {"=COUNTIF(G1:G6,\"a?\")", num(2)},  // "ab" and "a?"
      {"=COUNTIF(G1:G6,\"*三?\")", num(1)},
      {"=COUNTIF(G1:G6,\"ABC*\")", num(1)},
  });
}

TEST_F(CriteriaFunctions, BlanksOfWholeColumnsAreCountedWithoutVisitingThem) {
  expectAll({
      {"=COUNTIF(B:B,\"<>60\")", num(1048574)},
      {"=COUNTIF(B:B,\"\")", num(1048566)},  // 1048576 - 11 stored + the empty text
      {"=COUNTIF(B:C,\"<>\")", num(23)},
      {"=COUNTIF(A:Z,\"=\")", num(1048576.0 * 26 - 24)},
  });
}

TEST_F(CriteriaFunctions, SumIfAndAverageIf) {
  sheet.setValue({6, 4}, err(ErrorCode::Div0));  // D6, beside "ABC"
  expectAll({
      {"=SUMIF(B1:B12,\">=60\")", num(155)},
      {"=SUMIF(B1:B12,\"60\")", num(60)},  // the text "60" matches but is no number
      {"=SUMIF(B1:B12,\">=60\",C1:C12)", num(1 + 2)},
      {"=SUMIF(B1:B12,\"\",C1:C12)", num(128 + 256)},     // blank partners count
      {"=SUMIF(B1:B12,\"<>60\",C1)", num(4095 - 2 - 4)},  // one cell grows to the range's size
      {"=SUMIF(B1:B12,\"abc\",D1:D12)", err(ErrorCode::Div0)},
      {"=SUMIF(B1:B12,\"x*\")", num(0)},
      {"=AVERAGEIF(B1:B12,\">=60\")", num(77.5)},
      {"=AVERAGEIF(B1:B12,\"张*\",C1:C12)", num(16)},
      {"=AVERAGEIF(B1:B12,\">100\")", err(ErrorCode::Div0)},
  });
}

// The statistics rows of a test column, as the add-in writes them in R1C1.
TEST(CriteriaR1C1, BandCountsOfATestColumn) {
  Workbook book;
  Sheet& marks = book.addSheet("试卷分");
  Sheet& settings = book.addSheet("设置");
  Sheet& stats = book.addSheet("整体统计");
  const std::vector<double> scores{100, 92, 85, 85, 78, 66, 59, 40};
  for (std::size_t i = 0; i < scores.size(); ++i) marks.setValue({3 + static_cast<std::int32_t>(i), 3}, num(scores[i]));
  marks.setValue({11, 3}, Value("缺考"));
  const std::vector<double> thresholds{90, 80, 70, 60, 50, 30};  // F11:K11
  for (std::size_t i = 0; i < thresholds.size(); ++i)
    settings.setValue({11, 6 + static_cast<std::int32_t>(i)}, num(thresholds[i]));

  struct Row {
    std::int32_t row;
    const char* formula;
    double expected;
  };
  const std::vector<Row> rows{
      {3, "=COUNTIF(试卷分!R3C3:R999C3,\">=0\")", 8},
      {5, "=Max(试卷分!R3C3:R999C3)", 100},
      {6, "=Round(Average(试卷分!R3C3:R999C3),1)", 75.6},  // 605 / 8 = 75.625
      {7, "=Min(试卷分!R3C3:R999C3)", 40},
      {10, "=COUNTIF(试卷分!R3C3:R999C3,\">=\"&设置!R11C6)", 2},
      {11, "=COUNTIF(试卷分!R3C3:R999C3,\">=\"&设置!R11C7)-R[-1]C", 2},
      {12, "=COUNTIF(试卷分!R3C3:R999C3,\">=\"&设置!R11C8)-R[-1]C-R[-2]C", 1},
      {13, "=COUNTIF(试卷分!R3C3:R999C3,\">=\"&设置!R11C9)-R[-1]C-R[-2]C-R[-3]C", 1},
      {16, "=COUNTIF(试卷分!R3C3:R999C3,\"<\"&设置!R11C11)", 0},
      {15, "=COUNTIF(试卷分!R3C3:R999C3,\"<\"&设置!R11C10)-R[1]C", 1},
      {14, "=COUNTIF(试卷分!R3C3:R999C3,\"<\"&设置!R11C9)-R[1]C-R[2]C", 1},
  };
  for (const Row& r : rows) stats.setFormula({r.row, 3}, r.formula, Notation::R1C1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.formula);
    EXPECT_EQ(stats.value({r.row, 3}), num(r.expected)) << describe(stats.value({r.row, 3}));
  }
}

// D1:D6 "一班", D7:D12 "二班" beside the cells of every kind in B.
class SeveralCriteria : public CriteriaFunctions {
 protected:
  void SetUp() override {
    CriteriaFunctions::SetUp();
    for (std::int32_t row = 1; row <= 12; ++row) sheet.setValue({row, 4}, Value(row <= 6 ? "一班" : "二班"));
  }
};

TEST_F(SeveralCriteria, EveryCriterionMustHoldAtTheSamePosition) {
  expectAll({
      {"=COUNTIFS(B1:B12,\">=60\",D1:D12,\"一班\")", num(2)},  // 95 60
      {"=COUNTIFS(D1:D12,\"一班\",B1:B12,\"<60\")", num(1)},   // 59.5
      {"=COUNTIFS(B1:B12,\"\",D1:D12,\"二班\")", num(2)},      // ="" and the blank
      {"=COUNTIFS(D1:D12,\"一*\",B1:B12,\"<>\")", num(6)},
      {"=COUNTIFS(B1:B12,\">=\"&F1)", num(2)},                      // one pair is COUNTIF
      {"=SUMIFS(C1:C12,B1:B12,\">=60\",D1:D12,\"一班\")", num(3)},  // rows 1 and 2
      {"=SUMIFS(C1:C12,D1:D12,\"二班\",B1:B12,\"\")", num(128 + 256)},
      {"=SUMIFS(B1:B12,D1:D12,\"一班\")", num(214.5)},          // texts passed over
      {"=SUMIFS(B1:B12,D1:D12,\"二班\")", err(ErrorCode::NA)},  // B12's error is among them
      {"=SUMIFS(B1:B11,D1:D11,\"二班\")", num(0)},              // TRUE, "", blank, 0, "a*c"
      {"=AVERAGEIFS(C1:C12,D1:D12,\"一班\",B1:B12,\">=60\")", num(1.5)},
      {"=AVERAGEIFS(C1:C12,D1:D12,\"三班\")", err(ErrorCode::Div0)},
      {"=MAXIFS(C1:C12,D1:D12,\"一班\")", num(32)},
      {"=MINIFS(C1:C12,D1:D12,\"二班\",B1:B12,\"<>\")", num(64)},
      {"=MAXIFS(C1:C12,D1:D12,\"三班\")", num(0)},
      {"=MINIFS(B1:B6,D1:D6,\"一班\")", num(59.5)},
  });
}

TEST_F(SeveralCriteria, BlankPositionsCountTogetherWhenEveryCriterionTakesBlanks) {
  sheet.setValue({2, 8}, num(1));  // H2: the only value in G1:H10
  expectAll({
      {"=COUNTIFS(G1:G10,\"\",H1:H10,\"\")", num(9)},
      {"=COUNTIFS(G1:G10,\"\",H1:H10,1)", num(1)},
      {"=COUNTIFS(G:G,\"\",H:H,\"<>1\")", num(1048575)},
  });
}

TEST_F(SeveralCriteria, RangesOfAnotherSizeOrNoRangeGiveValueError) {
  expectAll({
      {"=COUNTIFS(B1:B12,\">0\",D1:D11,\"一班\")", err(ErrorCode::Value)},
      {"=COUNTIFS(B1:B12,\">0\",D1:E12,\"一班\")", err(ErrorCode::Value)},
      {"=SUMIFS(C1:C12,B1:B11,\">0\")", err(ErrorCode::Value)},
      {"=MAXIFS(C1:C12,B1:B12,\">0\",D1:D12)", err(ErrorCode::Value)},  // a range without its criteria
      {"=COUNTIFS({1,2},1)", err(ErrorCode::Value)},
      {"=SUMIFS(5,B1,\">0\")", err(ErrorCode::Value)},
  });
}

// Inside an array argument each criteria argument, whatever its place, is
// taken element by element, while each range stays whole.
TEST_F(SeveralCriteria, CriteriaAreTakenElementByElementInsideArrays) {
  expectAll({
      {"=SUMPRODUCT(COUNTIFS(D1:D12,{\"一班\",\"二班\"}))", num(12)},
      {"=SUMPRODUCT(COUNTIFS(D1:D12,\"一班\",B1:B12,{\">=60\",\"<60\"}))", num(3)},
      {"=SUMPRODUCT(SUMIFS(C1:C12,D1:D12,\"一班\",B1:B12,{\">=60\",\"<60\"}))", num(1 + 2 + 8)},
  });
}

TEST(CriteriaR1C1, CountOverTheRestOfTheColumnFromRowTwo) {
  Workbook book;
  Sheet& sheet = book.addSheet("试卷分");
  sheet.setValue({11, 6}, num(60));  // F11
  const std::vector<double> scores{75, 60, 45, 90};
  for (std::size_t i = 0; i < scores.size(); ++i) sheet.setValue({3 + static_cast<std::int32_t>(i), 4}, num(scores[i]));
  sheet.setFormula({2, 4}, "=COUNTIF(R3C:R999C,\">=\"&R11C6)", Notation::R1C1);
  EXPECT_EQ(sheet.value({2, 4}), num(3));
}

}  // namespace
}  // namespace tallowin::engine::testing
