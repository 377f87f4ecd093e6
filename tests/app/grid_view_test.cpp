// The grid: where cells lie (hidden rows and columns, frozen panes), and
// the keyboard and mouse turned into the host's user actions.
#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/GridView.h"
#include "app/SheetGeometry.h"
#include "app/WidgetEvents.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "test_grid_host.h"

namespace app = tallowin::app;
namespace host = tallowin::host;
namespace engine = tallowin::engine;

namespace {

struct Window : tallowin::apptest::TestGridHost {
  Window() : TestGridHost("试卷分") {}
};

// The grid shown in an active window, as the one a teacher types in.
void show(app::GridView& grid) {
  grid.resize(600, 400);
  grid.show();
  grid.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&grid));
}

// Where the keyboard goes: the cell editor while an entry is typed.
QWidget* focus(app::GridView& grid) { return QApplication::focusWidget() ? QApplication::focusWidget() : &grid; }

std::string selection(const host::Worksheet& sheet) {
  return host::Range(const_cast<host::Worksheet&>(sheet), sheet.view().selection).Address(false, false) + " @" +
         engine::columnName(sheet.view().activeCell.col) + std::to_string(sheet.view().activeCell.row);
}

}  // namespace

class GridViewTest : public QObject {
  Q_OBJECT

 private slots:
  void hiddenRowsAndColumnsTakeNoRoomAndFrozenPanesStay();
  void aFarCellIsScrolledIntoViewAtOnce();
  void theRowNumbersColumnWidensForLongNumbers();
  void keysMoveAndExtendTheSelectionThroughTheHost();
  void jumpKeysGoWhereTheSpreadsheetGoes();
  void chineseTextComesThroughTheInputMethodAndEnterMovesDown();
  void deleteClearsTheSelectionAndEscapeDropsAnEntry();
  void aDragSelectsAnAreaAndAHeadingItsRow();
  void aClickOnAButtonRaisesItsEventAndAListTakesTheItemClicked();
};

void GridViewTest::hiddenRowsAndColumnsTakeNoRoomAndFrozenPanesStay() {
  Window window;
  window.sheet.engine().setRowsHidden(3, 4, true);
  window.sheet.engine().setColumnsHidden(2, 2, true);
  window.sheet.view().frozenAt = engine::CellPos{3, 1};
  window.sheet.view().scrollTopLeft = {40, 1};
  const app::SheetGeometry geometry(window.sheet, QSizeF(600, 400), 1.0);
  // Rows 1 and 2 frozen, then the view scrolled to row 40; column B left out.
  QCOMPARE(geometry.rows().indices[0], 1);
  QCOMPARE(geometry.rows().indices[1], 2);
  QCOMPARE(geometry.rows().indices[2], 40);
  QCOMPARE(geometry.rows().frozenCount, std::size_t{2});
  QCOMPARE(geometry.columns().indices[1], 3);
  const auto c40 = geometry.cellRect({40, 3});
  QVERIFY(c40);
  QCOMPARE(geometry.cellAt(c40->center().x(), c40->center().y()), std::optional<engine::CellPos>({40, 3}));
  QVERIFY(!geometry.cellRect({3, 3}));
  QVERIFY(!geometry.cellAt(5, 5));  // the headings' corner
}

void GridViewTest::aFarCellIsScrolledIntoViewAtOnce() {
  Window window;
  const engine::CellPos far{900000, 300};
  window.sheet.view().scrollTopLeft = app::scrollToShow(window.sheet, far, QSizeF(800, 500), 96.0 / 72.0);
  const app::SheetGeometry geometry(window.sheet, QSizeF(800, 500), 96.0 / 72.0);
  QVERIFY(geometry.showsWhole(far));
}

void GridViewTest::theRowNumbersColumnWidensForLongNumbers() {
  struct Case {
    std::int32_t lastRow;
    double width;
  };
  for (const Case& c : {Case{1, 44}, Case{99999, 44}, Case{100000, 50}, Case{engine::kMaxRows, 57}})
    QCOMPARE(app::rowHeadingWidthFor(c.lastRow), c.width);

  // At the foot of the sheet the cells begin after the wider column, and a
  // click on the last digits is on the heading, not in column A.
  Window window;
  window.sheet.view().scrollTopLeft = {engine::kMaxRows - 5, 1};
  const app::SheetGeometry geometry(window.sheet, QSizeF(600, 400), 1.0);
  QCOMPARE(geometry.rowHeadingWidth(), 57.0);
  QCOMPARE(geometry.columns().edges.front(), 57.0);
  QVERIFY(!geometry.cellAt(50, geometry.rows().edges[1] + 1));
  // Scrolled to show a far cell of the last row, it is shown whole.
  const engine::CellPos corner{engine::kMaxRows, 300};
  window.sheet.view().scrollTopLeft = app::scrollToShow(window.sheet, corner, QSizeF(800, 500), 96.0 / 72.0);
  QVERIFY(app::SheetGeometry(window.sheet, QSizeF(800, 500), 96.0 / 72.0).showsWhole(corner));
}

void GridViewTest::keysMoveAndExtendTheSelectionThroughTheHost() {
  Window window;
  window.sheet.engine().setRowsHidden(4, 4, true);
  app::GridView grid(window, nullptr);
  show(grid);
  window.sheet.Range("C3").Select();
  QTest::keyClick(&grid, Qt::Key_Down);  // over the hidden row 4
  QCOMPARE(selection(window.sheet), std::string("C5 @C5"));
  QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(selection(window.sheet), std::string("C5:D6 @C5"));
  QTest::keyClick(&grid, Qt::Key_Tab);
  QCOMPARE(selection(window.sheet), std::string("D5 @D5"));
  QTest::keyClick(&grid, Qt::Key_Up);
  QCOMPARE(selection(window.sheet), std::string("D3 @D3"));
}

// A class list in B3:B6 with a gap at B5 and marks in C3:D4: the keys that
// jump, from a given cell, to where the spreadsheet takes the active cell.
void GridViewTest::jumpKeysGoWhereTheSpreadsheetGoes() {
  Window window;
  for (const char* cell : {"B3", "B4", "B6", "C3", "C4", "D3", "D4"}) window.sheet.Range(cell).Value(1.0);
  app::GridView grid(window, nullptr);
  show(grid);
  struct Case {
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* selection;
  };
  const Case cases[] = {
      {"B3", Qt::Key_Down, Qt::ControlModifier, "B4 @B4"},              // the end of the run
      {"B4", Qt::Key_Down, Qt::ControlModifier, "B6 @B6"},              // over the gap to the next name
      {"B6", Qt::Key_Down, Qt::ControlModifier, "B1048576 @B1048576"},  // nothing below: the sheet's edge
      {"B3", Qt::Key_Right, Qt::ControlModifier, "D3 @D3"},
      {"A1", Qt::Key_Right, Qt::ControlModifier, "XFD1 @XFD1"},  // nothing in row 1: the edge of the sheet
      {"B3", Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, "B3:B4 @B3"},
      {"D4", Qt::Key_Home, Qt::NoModifier, "A4 @A4"},
      {"B3", Qt::Key_End, Qt::NoModifier, "D3 @D3"},
      {"D4", Qt::Key_Home, Qt::ControlModifier, "A1 @A1"},
      {"A1", Qt::Key_End, Qt::ControlModifier, "D6 @D6"},
      {"C3", Qt::Key_A, Qt::ControlModifier, "A1:XFD1048576 @C3"},
  };
  for (const Case& c : cases) {
    window.sheet.Range(c.from).Select();
    QTest::keyClick(&grid, c.key, c.modifiers);
    QVERIFY2(selection(window.sheet) == c.selection,
             (std::string(c.from) + " -> " + selection(window.sheet) + ", wanted " + c.selection).c_str());
  }
  window.sheet.Range("B3").Select();
  QTest::keyClick(&grid, Qt::Key_PageDown);
  QVERIFY(window.sheet.view().activeCell.row > 10);  // a page of the rows shown
  QTest::keyClick(&grid, Qt::Key_PageUp);
  QCOMPARE(window.sheet.view().activeCell.row, 3);
}

void GridViewTest::chineseTextComesThroughTheInputMethodAndEnterMovesDown() {
  Window window;
  app::GridView grid(window, nullptr);
  show(grid);
  window.sheet.Range("B3").Select();
  app::events::commitText(&grid, "欧阳");
  app::events::commitText(focus(grid), "明月");
  QVERIFY(grid.editing());
  QTest::keyClick(focus(grid), Qt::Key_Return);
  QCOMPARE(window.typed, std::vector<std::string>{"欧阳明月"});
  QCOMPARE(window.sheet.Range("B3").Value(), host::Variant("欧阳明月"));
  QCOMPARE(selection(window.sheet), std::string("B4 @B4"));
  // F2 edits what the cell holds.
  window.sheet.Range("B3").Select();
  QTest::keyClick(&grid, Qt::Key_F2);
  QTest::keyClick(focus(grid), Qt::Key_End);
  app::events::commitText(focus(grid), "乙");
  QTest::keyClick(focus(grid), Qt::Key_Tab);
  QCOMPARE(window.sheet.Range("B3").Value(), host::Variant("欧阳明月乙"));
  QCOMPARE(selection(window.sheet), std::string("C3 @C3"));
}

void GridViewTest::deleteClearsTheSelectionAndEscapeDropsAnEntry() {
  Window window;
  app::GridView grid(window, nullptr);
  show(grid);
  window.sheet.Range("A1:B2").Value(5);
  window.sheet.Range("A1:B2").Select();
  QTest::keyClick(&grid, Qt::Key_Delete);
  QCOMPARE(window.sheet.Range("B2").Value(), host::Variant());
  QTest::keyClicks(&grid, "77");
  QTest::keyClick(focus(grid), Qt::Key_Escape);
  QVERIFY(!grid.editing());
  QCOMPARE(window.sheet.Range("A1").Value(), host::Variant());
  QVERIFY(window.typed.empty());
}

void GridViewTest::aDragSelectsAnAreaAndAHeadingItsRow() {
  Window window;
  app::GridView grid(window, nullptr);
  show(grid);
  const auto geometry = grid.geometry();
  QVERIFY(geometry);
  const QPoint b2 = geometry->cellRect({2, 2})->center().toPoint();
  const QPoint c4 = geometry->cellRect({4, 3})->center().toPoint();
  app::events::drag(&grid, b2, c4);
  QCOMPARE(selection(window.sheet), std::string("B2:C4 @B2"));
  const QPoint row5 = QPoint(10, static_cast<int>(geometry->cellRect({5, 1})->center().y()));
  app::events::click(&grid, row5);
  QCOMPARE(selection(window.sheet).substr(0, 3), std::string("5:5"));
}

namespace {

class Clicks : public host::WorkbookEvents {
 public:
  std::vector<std::string> seen;
  void ControlClicked(host::Worksheet&, const std::string& control) override { seen.push_back("click " + control); }
  void ControlChanged(host::Worksheet&, const std::string& control) override { seen.push_back("change " + control); }
};

}  // namespace

void GridViewTest::aClickOnAButtonRaisesItsEventAndAListTakesTheItemClicked() {
  Window window;
  auto clicks = std::make_shared<Clicks>();
  window.book.setEvents(clicks);
  window.sheet.Range("A1:A3").Value("张三");
  window.sheet.Range("A2").Value("李四");
  // Over B2:C3 (widths 48 and rows 15 points from A1's corner, as the grid lays them).
  window.sheet.Shapes().addCommandButton("btnOneKey", "一键分析", {60, 20, 50, 20});
  host::ListBox& names = window.sheet.Shapes().addListBox("lstName", {200, 20, 60, 60});
  names.ListFillRange("$A$1:$A$3");
  // The protected drawing objects are still operated by the user.
  window.sheet.Protect({.Password = "pw", .DrawingObjects = true});
  app::GridView grid(window, nullptr);
  show(grid);
  const auto geometry = grid.geometry();
  const auto button = geometry->shapeRect({60, 20, 50, 20});
  const auto list = geometry->shapeRect({200, 20, 60, 60});
  QVERIFY(button && list);
  app::events::click(&grid, button->center().toPoint());
  // The second item of the list, a line below the first.
  app::events::click(
      &grid, QPoint(static_cast<int>(list->center().x()), static_cast<int>(list->top() + 12 * 96.0 / 72.0 * 1.5)));
  QCOMPARE(clicks->seen, (std::vector<std::string>{"click btnOneKey", "change lstName"}));
  QCOMPARE(window.commands, 2);
  QCOMPARE(names.ListIndex(), 2);
  QCOMPARE(selection(window.sheet), std::string("A1 @A1"));  // a click on a control selects no cell
}

QTEST_MAIN(GridViewTest)
#include "grid_view_test.moc"
