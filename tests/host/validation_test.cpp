// Data validation: Range.Validation's Add, Delete and properties, checking
// typed values against a rule, and rules moving with their cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Address.h"
#include "host/Application.h"
#include "host/Error.h"
#include "host/Validation.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

using engine::Area;
using engine::CellPos;

constexpr const char* kMarkTitle = "成绩无效";
constexpr const char* kMarkMessage = "你输入的成绩，已经超出了你设定的有效范围【0 - 150】。请校正。";

class Validations : public ::testing::Test {
 protected:
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& settings = book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");

  // The rule the add-in puts on a test's mark column (full mark 150).
  void addMarkRule(const std::string& address) {
    const Validation v = raw.Range(address).Validation();
    v.Delete();
    v.Add({.Type = xlValidateDecimal,
           .AlertStyle = xlValidAlertWarning,
           .Operator = xlBetween,
           .Formula1 = "0",
           .Formula2 = "150"});
    v.IgnoreBlank(true);
    v.ShowInput(false);
    v.ShowError(true);
    v.ErrorTitle(kMarkTitle);
    v.ErrorMessage(kMarkMessage);
    v.IMEMode(xlIMEModeOff);
  }

  std::optional<ValidationFailure> check(const std::string& cell, const Variant& value) {
    return raw.validations().check(raw.Range(cell).topLeft(), value);
  }
  bool passes(const std::string& cell, const Variant& value) { return !check(cell, value).has_value(); }

  std::vector<Area> areasOfRuleAt(const std::string& cell) {
    const ValidationRule* rule = raw.validations().ruleAt(raw.Range(cell).topLeft());
    return rule ? rule->areas : std::vector<Area>{};
  }
};

TEST_F(Validations, MarkColumnRuleWarnsAboutMarksOutOfRange) {
  addMarkRule("C3:C42");
  struct Case {
    const char* cell;
    Variant typed;
    bool complains;
  };
  const std::vector<Case> cases{
      {"C3", Variant(160.0), true},          {"C3", Variant(150.0), false},  {"C42", Variant(0.0), false},
      {"C10", Variant(149.5), false},        {"C10", Variant(-0.5), true},   {"C10", Variant(), false},
      {"C10", Variant(""), false},           {"C10", Variant("abc"), true},  {"C10", Variant(true), true},
      {"C10", Variant("150"), true},  // a text, even one that reads as a number
      {"C10", Variant(ErrorCode::NA), true}, {"C43", Variant(160.0), false}, {"C2", Variant(160.0), false},
      {"D3", Variant(160.0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " " + engine::describe(c.typed));
    const std::optional<ValidationFailure> failure = check(c.cell, c.typed);
    ASSERT_EQ(failure.has_value(), c.complains);
    if (!failure) continue;
    EXPECT_EQ(failure->alertStyle, xlValidAlertWarning);
    EXPECT_EQ(failure->title, kMarkTitle);
    EXPECT_EQ(failure->message, kMarkMessage);
  }
}

TEST_F(Validations, PropertiesReadBackFromAnyCellOfTheRule) {
  addMarkRule("C3:C42");
  const Validation v = raw.Range("C20").Validation();
  EXPECT_EQ(v.Type(), xlValidateDecimal);
  EXPECT_EQ(v.AlertStyle(), xlValidAlertWarning);
  EXPECT_EQ(v.Operator(), xlBetween);
  EXPECT_EQ(v.Formula1(), "0");
  EXPECT_EQ(v.Formula2(), "150");
  EXPECT_TRUE(v.IgnoreBlank());
  EXPECT_FALSE(v.ShowInput());
  EXPECT_TRUE(v.ShowError());
  EXPECT_EQ(v.ErrorTitle(), kMarkTitle);
  EXPECT_EQ(v.ErrorMessage(), kMarkMessage);
  EXPECT_EQ(v.InputTitle(), "");
  EXPECT_EQ(v.InputMessage(), "");
  EXPECT_EQ(v.IMEMode(), xlIMEModeOff);
}

TEST_F(Validations, TheFilesLayerSeesEveryField) {
  addMarkRule("C3:C42");
  const std::vector<ValidationRule>& rules = raw.validations().rules();
  ASSERT_EQ(rules.size(), 1u);
  const ValidationRule& rule = rules.front();
  EXPECT_EQ(rule.areas, (std::vector<Area>{{3, 3, 42, 3}}));
  EXPECT_EQ(rule.type, xlValidateDecimal);
  EXPECT_EQ(rule.alertStyle, xlValidAlertWarning);
  EXPECT_EQ(rule.op, xlBetween);
  EXPECT_EQ(rule.formula1.text, "0");
  ASSERT_TRUE(rule.formula1.given());
  EXPECT_EQ(book.engine().printFormula(*rule.formula1.tree, engine::Notation::A1, rule.anchor), "0");
  EXPECT_EQ(book.engine().printFormula(*rule.formula2.tree, engine::Notation::A1, rule.anchor), "150");
  EXPECT_TRUE(rule.ignoreBlank);
  EXPECT_FALSE(rule.showInput);
  EXPECT_TRUE(rule.showError);
  EXPECT_EQ(rule.errorTitle, kMarkTitle);
  EXPECT_EQ(rule.errorMessage, kMarkMessage);
  EXPECT_EQ(rule.imeMode, xlIMEModeOff);
}

TEST_F(Validations, AddTakesTheSpreadsheetsDefaults) {
  const Validation v = raw.Range("B3:B5").Validation();
  v.Add({.Type = xlValidateWholeNumber, .Formula1 = "1", .Formula2 = "10"});
  EXPECT_EQ(v.AlertStyle(), xlValidAlertStop);
  EXPECT_EQ(v.Operator(), xlBetween);
  EXPECT_TRUE(v.IgnoreBlank());
  EXPECT_TRUE(v.ShowInput());
  EXPECT_TRUE(v.ShowError());
  EXPECT_EQ(v.ErrorTitle(), "");
  EXPECT_EQ(v.ErrorMessage(), "");
  EXPECT_EQ(v.IMEMode(), xlIMEModeNoControl);
  // Without a title or message of its own, the host's are shown.
  const std::optional<ValidationFailure> failure = check("B4", Variant(11.0));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->alertStyle, xlValidAlertStop);
  EXPECT_EQ(failure->title, "Microsoft Excel");
  EXPECT_EQ(failure->message, "输入值非法。\n其他用户已经限定了可以输入该单元格的数值。");
}

TEST_F(Validations, OperatorsCompareAsTheSpreadsheetDoes) {
  struct Case {
    XlDVType type;
    XlFormatConditionOperator op;
    const char* formula1;
    std::optional<std::string> formula2;
    Variant typed;
    bool passes;
  };
  const std::vector<Case> cases{
      {xlValidateDecimal, xlBetween, "10", "20", Variant(10.0), true},  // both ends included
      {xlValidateDecimal, xlBetween, "10", "20", Variant(20.0), true},
      {xlValidateDecimal, xlBetween, "10", "20", Variant(20.001), false},
      {xlValidateDecimal, xlBetween, "20", "10", Variant(15.0), false},  // limits taken as given
      {xlValidateDecimal, xlNotBetween, "10", "20", Variant(10.0), false},
      {xlValidateDecimal, xlNotBetween, "10", "20", Variant(9.99), true},
      {xlValidateDecimal, xlNotBetween, "10", "20", Variant(20.5), true},
      {xlValidateDecimal, xlEqual, "5", {}, Variant(5.0), true},
      {xlValidateDecimal, xlEqual, "5", {}, Variant(5.1), false},
      {xlValidateDecimal, xlNotEqual, "5", {}, Variant(5.0), false},
      {xlValidateDecimal, xlNotEqual, "5", {}, Variant(4.0), true},
      {xlValidateDecimal, xlGreater, "5", {}, Variant(5.0), false},
      {xlValidateDecimal, xlGreater, "5", {}, Variant(5.5), true},
      {xlValidateDecimal, xlLess, "5", {}, Variant(5.0), false},
      {xlValidateDecimal, xlLess, "5", {}, Variant(-5.0), true},
      {xlValidateDecimal, xlGreaterEqual, "5", {}, Variant(5.0), true},
      {xlValidateDecimal, xlGreaterEqual, "5", {}, Variant(4.9), false},
      {xlValidateDecimal, xlLessEqual, "50%", {}, Variant(0.5), true},
      {xlValidateDecimal, xlLessEqual, "50%", {}, Variant(0.51), false},
      {xlValidateWholeNumber, xlBetween, "1", "10", Variant(3.0), true},
      {xlValidateWholeNumber, xlBetween, "1", "10", Variant(3.5), false},
      {xlValidateWholeNumber, xlBetween, "1", "10", Variant("3"), false},
      {xlValidateTextLength, xlBetween, "2", "4", Variant("张三"), true},
      {xlValidateTextLength, xlBetween, "2", "4", Variant("张"), false},
      {xlValidateTextLength, xlLessEqual, "4", {}, Variant(12345.0), false},  // "12345" has 5
      {xlValidateTextLength, xlLessEqual, "4", {}, Variant(true), true},      // "TRUE" has 4
      {xlValidateDate, xlGreaterEqual, "45000", {}, Variant(45000.0), true},
      {xlValidateDate, xlGreaterEqual, "45000", {}, Variant("2023/3/15"), false},
      {xlValidateList, xlBetween, "甲,乙", {}, Variant("乙"), true},
      {xlValidateList, xlBetween, "甲,乙", {}, Variant("丙"), false},
      {xlValidateList, xlBetween, "甲,乙", {}, Variant("甲,乙"), false},
      {xlValidateList, xlBetween, "Yes, No", {}, Variant("no"), true},  // without case, blanks around cut
      {xlValidateList, xlBetween, "1,2,3", {}, Variant(2.0), true},
      {xlValidateList, xlBetween, "1,2,3", {}, Variant(4.0), false},
      {xlValidateCustom, xlBetween, "=B4>10", {}, Variant(11.0), true},  // B4 reads the entry
      {xlValidateCustom, xlBetween, "=B4>10", {}, Variant(10.0), false},
      {xlValidateCustom, xlBetween, "=ISNUMBER(B4)", {}, Variant("abc"), false},
      {xlValidateCustom, xlBetween, "=1", {}, Variant("abc"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formula1) + " " + c.formula2.value_or("") + " op " + std::to_string(c.op) + " " +
                 engine::describe(c.typed));
    const Validation v = raw.Range("B4").Validation();
    v.Delete();
    v.Add({.Type = c.type, .Operator = c.op, .Formula1 = c.formula1, .Formula2 = c.formula2});
    EXPECT_EQ(passes("B4", c.typed), c.passes);
  }
}

TEST_F(Validations, CustomRulesReadTheEntryInItsCellAndLeaveTheCellAsItWas) {
  raw.Range("B3").Value(5);
  raw.Range("B5").Formula("=B4*2");
  EXPECT_EQ(raw.Range("B5").Value(), Variant(0.0));
  raw.Range("B3:B5").Validation().Add({.Type = xlValidateCustom, .Formula1 = "=COUNTIF($B$3:$B$5,B3)<=1"});
  EXPECT_FALSE(passes("B4", Variant(5.0)));  // B3 holds 5 already
  EXPECT_TRUE(passes("B4", Variant(6.0)));
  EXPECT_FALSE(passes("B3", Variant(0.0)));  // B5 computes 0 while B4 is empty
  EXPECT_EQ(raw.Range("B4").Value(), Variant());
  EXPECT_EQ(raw.Range("B5").Value(), Variant(0.0));
  EXPECT_EQ(raw.Range("B3").Value(), Variant(5.0));
  EXPECT_EQ(raw.Range("B5").Formula(), "=B4*2");
}

// A formula whose result comes from its file (engine::KeptResults) reads
// the checked cell, or is that cell: a check computes the rule's formulas
// with the entry in the cell but writes nothing, so both keep their stored
// results, and a later write still releases them.
TEST_F(Validations, CheckingAnEntryLeavesResultsKeptFromTheFileAsTheyWere) {
  raw.Range("H1").Value(150);
  raw.Range("C3:C5").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "=$H$1"});
  engine::Workbook& engine = book.engine();
  auto stored = [&](const std::string& cell, const std::string& formula, double result) {
    const CellPos pos = raw.Range(cell).topLeft();
    raw.engine().setFormula(pos, formula, engine::Notation::A1);
    raw.engine().store().find(pos)->value = Variant(result);
    engine.keptResults().keep(engine, raw.engine().id(), Area::cell(pos));
  };
  stored("E3", "=NOSUCH(C3)", 88);
  stored("C4", "=NOSUCH(D4)", 70);
  EXPECT_FALSE(passes("C3", Variant(200.0)));
  EXPECT_FALSE(passes("C4", Variant(200.0)));
  EXPECT_EQ(raw.Range("E3").Value(), Variant(88.0));
  EXPECT_EQ(raw.Range("C4").Value(), Variant(70.0));
  raw.Range("C3").Value(90);
  raw.Range("D4").Value("75");
  EXPECT_EQ(raw.Range("E3").Value(), Variant(engine::ErrorCode::Name));
  EXPECT_EQ(raw.Range("C4").Value(), Variant(engine::ErrorCode::Name));
}

TEST_F(Validations, RelativeReferencesAreReadFromEachCheckedCell) {
  // They are written as seen from the range's first cell, as the add-in
  // selects the range before it adds the rule.
  raw.Range("D3").Value(10);
  raw.Range("D4").Value(20);
  raw.Range("C3:C5").Validation().Add({.Type = xlValidateDecimal, .Operator = xlLessEqual, .Formula1 = "=D3"});
  EXPECT_TRUE(passes("C4", Variant(15.0)));
  EXPECT_FALSE(passes("C3", Variant(15.0)));
  EXPECT_EQ(raw.Range("C4").Validation().Formula1(), "=D4");
  EXPECT_EQ(raw.Range("C3").Validation().Formula1(), "=D3");
}

TEST_F(Validations, LimitsMayBeFormulas) {
  raw.Range("H1").Value(100);
  const Validation v = raw.Range("C3:C5").Validation();
  v.Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "=R1C8"});
  EXPECT_EQ(v.Formula2(), "=$H$1");  // shown in A1 whichever way it was written
  EXPECT_TRUE(passes("C3", Variant(100.0)));
  EXPECT_FALSE(passes("C3", Variant(101.0)));
  raw.Range("H1").Value(120);
  EXPECT_TRUE(passes("C3", Variant(101.0)));

  // With IgnoreBlank, a limit that reads a blank cell lets any entry pass;
  // without, the blank limit counts as 0.
  raw.Range("H1").ClearContents();
  EXPECT_TRUE(passes("C3", Variant(1000.0)));
  v.IgnoreBlank(false);
  EXPECT_FALSE(passes("C3", Variant(1.0)));
  EXPECT_TRUE(passes("C3", Variant(0.0)));
}

TEST_F(Validations, LimitsOnAnotherSheetFollowThatSheet) {
  settings.Range("C11").Value(150);
  const Validation v = raw.Range("C3:C42").Validation();
  v.Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "=设置!$C$11"});
  EXPECT_FALSE(passes("C3", Variant(160.0)));
  settings.Range("1:1").Insert();
  EXPECT_EQ(v.Formula2(), "=设置!$C$12");
  EXPECT_FALSE(passes("C3", Variant(160.0)));
  EXPECT_EQ(areasOfRuleAt("C3"), (std::vector<Area>{{3, 3, 42, 3}}));  // edits of another sheet leave the cells
}

TEST(Validations2000, ReferencesToOtherSheetsAreRefused) {
  Settings s;
  s.readText("HostVersion = 9.0", "test");
  Application app(s);
  RunningApplication running(app);
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");
  const Validation v = raw.Range("C3:C42").Validation();
  EXPECT_EQ(errorNumber([&] { v.Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "=设置!$C$11"}); }),
            kRefused);
  EXPECT_TRUE(raw.validations().rules().empty());
  v.Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "=$C$11"});
  EXPECT_EQ(v.Formula2(), "=$C$11");
}

TEST_F(Validations, ListsFromCells) {
  raw.Range("E1").Value("甲");
  raw.Range("E2").Value("乙");
  raw.Range("E3").Value("丙");
  const Validation v = raw.Range("B3").Validation();
  v.Add({.Type = xlValidateList, .Formula1 = "=$E$1:$E$3"});
  EXPECT_TRUE(passes("B3", Variant("乙")));
  EXPECT_FALSE(passes("B3", Variant("丁")));
  // A blank cell in the source lets any entry pass while blanks are ignored.
  v.Delete();
  v.Add({.Type = xlValidateList, .Formula1 = "=$E$1:$E$4"});
  EXPECT_TRUE(passes("B3", Variant("丁")));
  v.IgnoreBlank(false);
  EXPECT_FALSE(passes("B3", Variant("丁")));
  // The source is one row or one column.
  v.Delete();
  EXPECT_EQ(errorNumber([&] { v.Add({.Type = xlValidateList, .Formula1 = "=$E$1:$F$3"}); }), kRefused);
  // A list written out is one text, as the file format keeps it.
  v.Add({.Type = xlValidateList, .Formula1 = "甲,乙"});
  EXPECT_EQ(v.Formula1(), "甲,乙");
  const ValidationRule& rule = raw.validations().rules().front();
  EXPECT_EQ(book.engine().printFormula(*rule.formula1.tree, engine::Notation::A1, rule.anchor), "\"甲,乙\"");
}

TEST_F(Validations, BlanksAndShowError) {
  addMarkRule("C3:C42");
  const Validation v = raw.Range("C3:C42").Validation();
  v.IgnoreBlank(false);
  EXPECT_TRUE(check("C3", Variant()));
  EXPECT_TRUE(check("C3", Variant("")));
  v.ShowError(false);  // no complaint at all, whatever is typed
  EXPECT_FALSE(check("C3", Variant(160.0)));
  EXPECT_FALSE(check("C3", Variant("abc")));
  EXPECT_FALSE(check("C3", Variant()));
}

TEST_F(Validations, DeleteThenAddAgain) {
  addMarkRule("C3:C42");
  const Validation v = raw.Range("C3:C42").Validation();
  v.Delete();
  EXPECT_TRUE(raw.validations().rules().empty());
  EXPECT_TRUE(passes("C3", Variant(160.0)));
  v.Delete();  // nothing to delete is no error
  v.Add({.Type = xlValidateDecimal, .AlertStyle = xlValidAlertWarning, .Formula1 = "0", .Formula2 = "200"});
  EXPECT_TRUE(passes("C3", Variant(160.0)));
  EXPECT_FALSE(passes("C3", Variant(201.0)));
  EXPECT_EQ(v.ErrorTitle(), "");  // a new rule starts from the defaults
  EXPECT_TRUE(v.ShowInput());
}

TEST_F(Validations, AddWhereARuleIsIsRefused) {
  addMarkRule("C3:C42");
  const ValidationAddOptions other{.Type = xlValidateWholeNumber, .Formula1 = "1", .Formula2 = "5"};
  for (const char* address : {"C3:C42", "C42", "B10:D10", "A1,C5"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(errorNumber([&] { raw.Range(address).Validation().Add(other); }), kRefused);
  }
  EXPECT_EQ(raw.validations().rules().size(), 1u);
  EXPECT_EQ(raw.Range("C3").Validation().Type(), xlValidateDecimal);
  raw.Range("D3:D42").Validation().Add(other);  // next to it is fine
  EXPECT_EQ(raw.validations().rules().size(), 2u);
}

TEST_F(Validations, RuleMovesWithInsertedAndDeletedRows) {
  addMarkRule("C3:C42");
  struct Step {
    const char* what;
    std::function<void()> edit;
    std::vector<Area> areas;
  };
  const std::vector<Step> steps{
      {"two rows above", [&] { raw.Range("1:2").Insert(); }, {{5, 3, 44, 3}}},
      {"a row inside", [&] { raw.Range("10:10").Insert(); }, {{5, 3, 45, 3}}},
      {"rows at its top", [&] { raw.Range("4:6").Delete(); }, {{4, 3, 42, 3}}},
      {"rows inside", [&] { raw.Range("10:19").Delete(); }, {{4, 3, 32, 3}}},
      {"a column before", [&] { raw.Range("A:A").Insert(); }, {{4, 4, 32, 4}}},
      {"cells above, shifted down", [&] { raw.Range("D1").Insert(xlShiftDown); }, {{5, 4, 33, 4}}},
      // The rule belongs to the cells: D10 moves to C10 and takes it along.
      {"a cell beside, shifted left",
       [&] { raw.Range("B10").Delete(xlShiftToLeft); },
       {{5, 4, 9, 4}, {11, 4, 33, 4}, {10, 3, 10, 3}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    ASSERT_EQ(raw.validations().rules().size(), 1u);
    EXPECT_EQ(raw.validations().rules().front().areas, step.areas);
  }
  EXPECT_FALSE(passes("D33", Variant(160.0)));
  EXPECT_TRUE(passes("D34", Variant(160.0)));
  EXPECT_TRUE(passes("C5", Variant(160.0)));
  EXPECT_FALSE(passes("C10", Variant(160.0)));
  EXPECT_TRUE(passes("D10", Variant(160.0)));
  EXPECT_EQ(raw.Range("D20").Validation().ErrorTitle(), kMarkTitle);
  raw.Range("1:100").Delete();  // every cell of the rule goes, and the rule with them
  EXPECT_TRUE(raw.validations().rules().empty());
}

TEST_F(Validations, ABlockEditMovesOnlyTheCellsInItsBand) {
  raw.Range("C3:D5").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "10"});
  raw.Range("C4").Delete(xlShiftUp);  // C5 moves up to C4; D3:D5 stay
  EXPECT_EQ(areasOfRuleAt("C3"), (std::vector<Area>{{3, 4, 5, 4}, {3, 3, 4, 3}}));
  EXPECT_FALSE(passes("C4", Variant(11.0)));
  EXPECT_TRUE(passes("C5", Variant(11.0)));
  EXPECT_FALSE(passes("D5", Variant(11.0)));
}

TEST_F(Validations, FormulasKeepNamingTheirCellsAcrossEdits) {
  raw.Range("H11").Value(150);
  raw.Range("D4").Value(20);
  const Validation v = raw.Range("C3:C5").Validation();
  v.Add({.Type = xlValidateDecimal, .Operator = xlLessEqual, .Formula1 = "=D3"});
  raw.Range("C20:C21").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "=$H$11"});
  raw.Range("3:3").Delete();  // the first rule's first cell goes: old C4 now reads old D4
  EXPECT_EQ(areasOfRuleAt("C3"), (std::vector<Area>{{3, 3, 4, 3}}));
  EXPECT_EQ(raw.Range("C3").Validation().Formula1(), "=D3");
  EXPECT_TRUE(passes("C3", Variant(15.0)));
  EXPECT_EQ(raw.Range("C19").Validation().Formula2(), "=$H$10");
  EXPECT_FALSE(passes("C19", Variant(151.0)));
  raw.Range("10:10").Delete();  // the limit's cell goes
  EXPECT_EQ(raw.Range("C18").Validation().Formula2(), "=#REF!");
  EXPECT_FALSE(passes("C18", Variant(1.0)));
}

TEST_F(Validations, DeletingPartOfARuleKeepsTheRest) {
  addMarkRule("C3:C42");
  raw.Range("C10:C12").Validation().Delete();
  EXPECT_EQ(raw.validations().rules().size(), 1u);
  EXPECT_EQ(areasOfRuleAt("C3"), (std::vector<Area>{{3, 3, 9, 3}, {13, 3, 42, 3}}));
  EXPECT_TRUE(passes("C11", Variant(160.0)));
  EXPECT_FALSE(passes("C13", Variant(160.0)));
  EXPECT_EQ(raw.Range("C13").Validation().ErrorTitle(), kMarkTitle);
  EXPECT_EQ(errorNumber([&] { raw.Range("C11").Validation().ErrorTitle(); }), kRefused);

  // A hole in the middle of a block leaves the four sides.
  raw.Range("F1:H3").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "1"});
  raw.Range("G2").Validation().Delete();
  EXPECT_EQ(areasOfRuleAt("F1"), (std::vector<Area>{{1, 6, 1, 8}, {3, 6, 3, 8}, {2, 6, 2, 6}, {2, 8, 2, 8}}));

  // Deleting the rest, in a range wider than the rule, removes it.
  raw.Range("C:C").Validation().Delete();
  EXPECT_EQ(raw.validations().rules().size(), 1u);
  EXPECT_EQ(raw.validations().ruleAt({3, 3}), nullptr);
}

TEST_F(Validations, SortingLeavesRulesWhereTheyAre) {
  raw.Range("B3").Value(3);
  raw.Range("B4").Value(1);
  raw.Range("C3:C3").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "150"});
  raw.Range("A3:C4").Sort({.Key1 = "B3"});
  EXPECT_EQ(raw.Range("B3").Value(), Variant(1.0));
  EXPECT_EQ(areasOfRuleAt("C3"), (std::vector<Area>{{3, 3, 3, 3}}));
}

TEST_F(Validations, AProtectedSheetRefusesEveryChange) {
  addMarkRule("C3:C42");
  raw.Protect({.Password = "pw", .AllowFormattingCells = true});
  const Validation v = raw.Range("C3:C42").Validation();
  const Validation free = raw.Range("E3").Validation();
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"Add", [&] { free.Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "1"}); }},
      {"Delete", [&] { v.Delete(); }},
      {"IgnoreBlank", [&] { v.IgnoreBlank(false); }},
      {"ShowInput", [&] { v.ShowInput(true); }},
      {"ShowError", [&] { v.ShowError(false); }},
      {"ErrorTitle", [&] { v.ErrorTitle("x"); }},
      {"ErrorMessage", [&] { v.ErrorMessage("x"); }},
      {"InputTitle", [&] { v.InputTitle("x"); }},
      {"InputMessage", [&] { v.InputMessage("x"); }},
      {"IMEMode", [&] { v.IMEMode(xlIMEModeOn); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(errorNumber(change), kRefused);
  }
  EXPECT_EQ(v.ErrorTitle(), kMarkTitle);  // reading is allowed, and nothing changed
  EXPECT_TRUE(v.IgnoreBlank());
  EXPECT_EQ(raw.validations().rules().size(), 1u);
  raw.Unprotect("pw");
  v.Delete();
  EXPECT_TRUE(raw.validations().rules().empty());
}

TEST_F(Validations, EveryChangeMarksTheWorkbookUnsaved) {
  addMarkRule("C3:C42");
  const Validation v = raw.Range("C3:C42").Validation();
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"Add", [&] { raw.Range("E3").Validation().Add({.Type = xlValidateList, .Formula1 = "甲"}); }},
      {"Delete", [&] { raw.Range("E3").Validation().Delete(); }},
      {"IgnoreBlank", [&] { v.IgnoreBlank(false); }},
      {"ErrorMessage", [&] { v.ErrorMessage("x"); }},
      {"IMEMode", [&] { v.IMEMode(xlIMEModeOn); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    book.Saved(true);
    change();
    EXPECT_FALSE(book.Saved());
  }
}

TEST_F(Validations, WithoutARuleThePropertiesAreRefused) {
  const Validation v = raw.Range("C3").Validation();
  const std::vector<std::pair<const char*, std::function<void()>>> calls{
      {"Type", [&] { v.Type(); }},
      {"Formula1", [&] { v.Formula1(); }},
      {"ErrorTitle", [&] { v.ErrorTitle(); }},
      {"IgnoreBlank", [&] { v.IgnoreBlank(); }},
      {"set ErrorTitle", [&] { v.ErrorTitle("成绩无效"); }},
      {"set IMEMode", [&] { v.IMEMode(xlIMEModeOff); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_EQ(errorNumber(call), kRefused);
  }
}

TEST_F(Validations, BadArgumentsAreRefused) {
  const Validation v = raw.Range("C3").Validation();
  struct Case {
    const char* what;
    ValidationAddOptions options;
  };
  const std::vector<Case> cases{
      {"no Formula1", {.Type = xlValidateDecimal, .Operator = xlGreater}},
      {"no Formula2 for between", {.Type = xlValidateDecimal, .Formula1 = "0"}},
      {"a text as a limit", {.Type = xlValidateDecimal, .Formula1 = "abc", .Formula2 = "1"}},
      {"an empty limit", {.Type = xlValidateDecimal, .Operator = xlGreater, .Formula1 = ""}},
      {"a formula that does not read", {.Type = xlValidateDecimal, .Operator = xlLess, .Formula1 = "=SUM("}},
      {"a list too long", {.Type = xlValidateList, .Formula1 = std::string(256, 'x')}},
      {"an unknown type", {.Type = static_cast<XlDVType>(42), .Formula1 = "1"}},
      {"an unknown style", {.Type = xlValidateList, .AlertStyle = static_cast<XlDVAlertStyle>(0), .Formula1 = "a"}},
      {"an unknown operator",
       {.Type = xlValidateDecimal, .Operator = static_cast<XlFormatConditionOperator>(9), .Formula1 = "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(errorNumber([&] { v.Add(c.options); }), kRefused);
  }
  EXPECT_TRUE(raw.validations().rules().empty());

  v.Add({.Type = xlValidateDecimal, .Operator = xlGreater, .Formula1 = "0", .Formula2 = "9"});
  EXPECT_EQ(v.Formula2(), "");  // only between and not between keep a second formula
  v.ErrorTitle(std::string(32, 'x'));
  EXPECT_EQ(errorNumber([&] { v.ErrorTitle(std::string(33, 'x')); }), kRefused);
  v.ErrorMessage(std::string(255, 'x'));
  EXPECT_EQ(errorNumber([&] { v.ErrorMessage(std::string(256, 'x')); }), kRefused);
  EXPECT_EQ(errorNumber([&] { v.InputMessage("\xff"); }), kRefused);
  EXPECT_EQ(errorNumber([&] { v.IMEMode(static_cast<XlIMEMode>(11)); }), kRefused);
  EXPECT_EQ(v.ErrorTitle(), std::string(32, 'x'));
  EXPECT_EQ(errorNumber([&] { raw.validations().check({0, 1}, Variant(1.0)); }), kRefused);
}

TEST_F(Validations, WholeColumnsAndRulesOfDeletedSheets) {
  const Validation v = raw.Range("C:C").Validation();
  v.Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "150"});
  raw.Range("5:5").Insert();
  EXPECT_EQ(areasOfRuleAt("C1"), (std::vector<Area>{Area::columns(3, 3)}));
  EXPECT_FALSE(passes("C1048576", Variant(151.0)));
  // A deleted sheet's rules stop following edits of the workbook.
  raw.Delete();
  book.engine().insertRows(settings.engine(), 1, 3);
  EXPECT_EQ(book.Worksheets().Count(), 1);
}

}  // namespace
}  // namespace tallowin::host
