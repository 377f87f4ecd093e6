// The sheet change event: raised after every write of cells' contents, by
// code as by the user, once per range written with that range as its target;
// never for formats or hiding, nor while events are off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/Error.h"
#include "host/Format.h"
#include "host/Validation.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

class ChangeRecorder : public WorkbookEvents {
 public:
  std::vector<std::string> heard;
  // What the workbook's macro does inside the event, if anything.
  std::function<void(Worksheet&, const Range&)> reaction;

  void SheetChange(Worksheet& sheet, const Range& target) override {
    heard.push_back(sheet.Name() + "!" + target.Address(false, false));
    if (reaction) reaction(sheet, target);
  }
};

// A write and the targets it raises the event with, in order.
struct Write {
  const char* what;
  std::function<void(Worksheet& raw, Worksheet& report)> write;
  std::vector<std::string> heard;
};

class ChangeEvent : public ::testing::Test {
 protected:
  ChangeEvent() {
    raw.Range("A1:A4").Value(3);  // A1:C4 filled before anyone listens
    raw.Range("B1:B4").Value("名");
    raw.Range("C1:C4").Formula("=A1*2");
    book.setEvents(events);
    raw.Select();
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& raw = book.addSheet("试卷分");
  Worksheet& report = book.addSheet("报表");
  std::shared_ptr<ChangeRecorder> events = std::make_shared<ChangeRecorder>();
};

// Every way of writing cells' contents, each with the one event it raises.
const std::vector<Write> kContentWrites{
    {"a value into a cell", [](Worksheet& raw, Worksheet&) { raw.Range("C3").Value(90); }, {"试卷分!C3"}},
    {"one value into a block", [](Worksheet& raw, Worksheet&) { raw.Range("C3:D5").Value(0); }, {"试卷分!C3:D5"}},
    {"a value into two areas",
     [](Worksheet& raw, Worksheet&) { raw.Range("C3,E5:E6").Value("缺考"); },
     {"试卷分!C3,E5:E6"}},
    {"a formula given as the value", [](Worksheet& raw, Worksheet&) { raw.Range("D2").Value("=A2+1"); }, {"试卷分!D2"}},
    {"an empty value", [](Worksheet& raw, Worksheet&) { raw.Range("A1:B2").Value(""); }, {"试卷分!A1:B2"}},
    {"a value stored as it is",
     [](Worksheet& raw, Worksheet&) { raw.Range("B3").StoreValue(Variant("=1")); },
     {"试卷分!B3"}},
    {"a formula in A1", [](Worksheet& raw, Worksheet&) { raw.Range("D1:D4").Formula("=C1+1"); }, {"试卷分!D1:D4"}},
    {"a formula in R1C1", [](Worksheet& raw, Worksheet&) { raw.Range("E2").FormulaR1C1("=RC[-4]*3"); }, {"试卷分!E2"}},
    {"a plain text as the formula", [](Worksheet& raw, Worksheet&) { raw.Range("E3").Formula("80"); }, {"试卷分!E3"}},
    {"contents cleared", [](Worksheet& raw, Worksheet&) { raw.Range("A2:C3").ClearContents(); }, {"试卷分!A2:C3"}},
    {"cells cleared", [](Worksheet& raw, Worksheet&) { raw.Range("B1:B4").Clear(); }, {"试卷分!B1:B4"}},
    {"filled down", [](Worksheet& raw, Worksheet&) { raw.Range("A1:A4").FillDown(); }, {"试卷分!A1:A4"}},
    {"copied into a destination: the pasted block",
     [](Worksheet& raw, Worksheet& report) { raw.Range("A1:B2").Copy(report.Range("C5")); },
     {"报表!C5:D6"}},
    {"values pasted",
     [](Worksheet& raw, Worksheet& report) {
       raw.Range("A1:C2").Copy();
       report.Range("B2").PasteSpecial({.Paste = xlPasteValues});
     },
     {"报表!B2:D3"}},
    {"formats pasted",
     [](Worksheet& raw, Worksheet&) {
       raw.Range("A1").Copy();
       raw.Range("F1").PasteSpecial({.Paste = xlPasteFormats});
     },
     {"试卷分!F1"}},
    {"pasted onto the selection",
     [](Worksheet& raw, Worksheet& report) {
       raw.Range("B1:C1").Copy();
       report.Select();
       report.Range("A7").Select();
       report.Paste();
     },
     {"报表!A7:B7"}},
    {"sorted",
     [](Worksheet& raw, Worksheet&) { raw.Range("A1:C4").Sort({.Key1 = "C1", .Order1 = xlDescending}); },
     {"试卷分!A1:C4"}},
    {"a row deleted", [](Worksheet& raw, Worksheet&) { raw.Rows(2).Delete(); }, {"试卷分!2:2"}},
    {"a column inserted", [](Worksheet& raw, Worksheet&) { raw.Columns(2).Insert(); }, {"试卷分!B:B"}},
    {"cells deleted upwards",
     [](Worksheet& raw, Worksheet&) { raw.Range("B2:C2").Delete(xlShiftUp); },
     {"试卷分!B2:C2"}},
    {"cells inserted rightwards",
     [](Worksheet& raw, Worksheet&) { raw.Range("A3").Insert(xlShiftToRight); },
     {"试卷分!A3"}},
};

TEST_F(ChangeEvent, EachWriteOfContentsRaisesOneEventForTheRangeWritten) {
  for (const Write& w : kContentWrites) {
    events->heard.clear();
    w.write(raw, report);
    EXPECT_EQ(events->heard, w.heard) << w.what;
  }
}

TEST_F(ChangeEvent, FormatsHidingAndRulesRaiseNothing) {
  const std::vector<std::function<void()>> writes{
      [&] { raw.Range("A1:C4").Font().Bold(true); },
      [&] { raw.Range("A1:C4").Borders().LineStyle(xlContinuous); },
      [&] { raw.Range("A1").NumberFormat("0.0"); },
      [&] { raw.Range("A1").HorizontalAlignment(xlCenter); },
      [&] { raw.Range("A1").WrapText(true); },
      [&] { raw.Range("A1:C4").Locked(false); },
      [&] { raw.Columns(2).ColumnWidth(12); },
      [&] { raw.Rows(3).RowHeight(20); },
      [&] { raw.Rows(3).Hidden(true); },
      [&] { raw.Range("C1:C4").Validation().Add({.Type = xlValidateWholeNumber, .Formula1 = "0", .Formula2 = "150"}); },
      [&] { raw.Range("A1:C4").Copy(); },  // copied, not yet pasted
  };
  for (const auto& write : writes) write();
  EXPECT_EQ(events->heard, std::vector<std::string>{});
}

TEST_F(ChangeEvent, ARefusedWriteRaisesNothing) {
  raw.Protect({.Password = "pw"});
  EXPECT_EQ(errorNumber([&] { raw.Range("A1").Value(1); }), kRefused);
  EXPECT_EQ(errorNumber([&] { raw.Range("A1:A2").ClearContents(); }), kRefused);
  raw.Unprotect("pw");
  EXPECT_EQ(errorNumber([&] { raw.Range("D1").Formula("=SUM(("); }), kRefused);
  EXPECT_EQ(raw.Range("A1").Value(), Variant(3.0));
  EXPECT_TRUE(events->heard.empty());
}

TEST_F(ChangeEvent, WhileEventsAreOffNoWriteRaisesIt) {
  app.EnableEvents(false);
  for (const Write& w : kContentWrites) w.write(raw, report);
  EXPECT_TRUE(events->heard.empty());
  app.EnableEvents(true);
  raw.Range("A1").Value(5);
  EXPECT_EQ(events->heard, std::vector<std::string>{"试卷分!A1"});
}

// As in the spreadsheet, a macro that writes cells inside the event hears its
// own write, unless it turns events off around it.
TEST_F(ChangeEvent, AMacroWritingCellsInsideTheEventRaisesItAgain) {
  std::vector<Variant> seen;
  events->reaction = [&](Worksheet& sheet, const Range& target) {
    seen.push_back(target.Value());  // the write is done when the event runs
    if (sheet.Name() == "试卷分") report.Range("A1").Value(target.Value());
  };
  raw.Range("C3").Value(88);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"试卷分!C3", "报表!A1"}));
  EXPECT_EQ(seen, (std::vector<Variant>{Variant(88.0), Variant(88.0)}));

  events->heard.clear();
  events->reaction = [&](Worksheet& sheet, const Range&) {
    if (sheet.Name() != "试卷分") return;
    app.EnableEvents(false);
    report.Range("A2").Value(1);
    app.EnableEvents(true);
  };
  raw.Range("C4").Value(70);
  EXPECT_EQ(events->heard, std::vector<std::string>{"试卷分!C4"});
  EXPECT_EQ(report.Range("A2").Value(), Variant(1.0));
}

}  // namespace
}  // namespace tallowin::host
