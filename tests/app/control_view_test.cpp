// The sheet's controls in the window: where a press lands on each kind, the
// in-cell list of a list rule, and the controls and charts painted where
// the sheet places them.
#include <QApplication>
#include <QMenu>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/ControlMouse.h"
#include "app/GridView.h"
#include "app/InCellList.h"
#include "app/ShapePainting.h"
#include "app/SheetGeometry.h"
#include "app/SheetImage.h"
#include "app/WidgetEvents.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "host/Validation.h"
#include "test_grid_host.h"

namespace app = tallowin::app;
namespace host = tallowin::host;
namespace engine = tallowin::engine;

namespace {

struct Window : tallowin::apptest::TestGridHost {
  Window() : TestGridHost("成长图") {}
};

void show(app::GridView& grid) {
  grid.resize(700, 500);
  grid.show();
  grid.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&grid));
}

// The list a click opened, and a click on its entry `text`.
bool chooseInOpenList(const QString& text) {
  QCoreApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return false;
  for (QAction* action : menu->actions()) {
    if (action->text() != text) continue;
    app::events::click(menu, menu->actionGeometry(action).center());
    QCoreApplication::processEvents();
    return true;
  }
  return false;
}

// Five names in A3:A7 for the lists.
void writeNames(host::Worksheet& sheet) {
  const char* names[] = {"张三", "李四", "王五", "赵六", "孙七"};
  for (int i = 0; i < 5; ++i) sheet.Cells(3 + i, 1).Value(std::string(names[i]));
}

}  // namespace

class ControlViewTest : public QObject {
  Q_OBJECT

 private slots:
  void aScrollBarStepsByItsArrowsAndPagesByItsTrack();
  void aListBoxTakesTheItemUnderTheMouseAsItIsDrawn();
  void aDropDownOffersItsItemsAndTheChoiceReachesItsLinkedCell();
  void aHiddenControlIsNeitherFoundNorDrawn();
  void aListRuleOffersItsEntriesBesideTheActiveCell();
  void theChartIsDrawnAndRedrawnWhenItsStudentChanges();
  void aShapeScrolledPartlyPastStaysInViewBelowTheFrozenRows();
};

void ControlViewTest::aScrollBarStepsByItsArrowsAndPagesByItsTrack() {
  Window window;
  // 200 points across, 20 high: arrows of 20 points at each end, thumb 20.
  host::ScrollBar& bar = window.sheet.Shapes().addScrollBar("Scroll Bar 1", {0, 0, 200, 20});
  bar.Min(1);
  bar.Max(11);
  bar.SmallChange(1);
  bar.LargeChange(5);
  const QRectF place(100, 50, 200, 20);  // at one pixel a point
  struct Case {
    int value;
    double x;  // points from the bar's left end
    app::ControlPress::Kind kind;
    int expected;
  };
  using Kind = app::ControlPress::Kind;
  // The track is 200 - 3 * 20 = 140 points; at value 6 (half way) the thumb
  // covers 90..110.
  const Case cases[] = {
      {6, 10, Kind::SetValue, 5},   {6, 190, Kind::SetValue, 7},    // the arrows
      {6, 40, Kind::SetValue, 1},   {6, 150, Kind::SetValue, 11},   // the track on either side
      {6, 100, Kind::DragThumb, 6},                                 // the thumb itself
      {1, 10, Kind::SetValue, 1},   {11, 190, Kind::SetValue, 11},  // held at Min and Max
      {3, 150, Kind::SetValue, 8},
  };
  for (const Case& c : cases) {
    bar.Value(c.value);
    const app::ControlPress press = app::pressOn(bar, place, QPointF(place.left() + c.x, place.center().y()), 1.0);
    QCOMPARE(press.kind, c.kind);
    if (c.kind != Kind::Nothing) QCOMPARE(press.value, c.expected);
  }
  // The thumb dragged: its middle under the mouse, from 30 points (Min)
  // to 170 points (Max) along the bar.
  struct Drag {
    double x;
    int value;
  };
  const Drag drags[] = {{30, 1}, {0, 1}, {100, 6}, {170, 11}, {199, 11}, {44, 2}};
  for (const Drag& d : drags)
    QCOMPARE(app::thumbValue(bar, place, QPointF(place.left() + d.x, place.center().y()), 1.0), d.value);
  // A bar whose Min is above its Max runs the other way: its right arrow
  // goes towards Max, the smaller number.
  bar.Min(11);
  bar.Max(1);
  bar.Value(6);
  QCOMPARE(app::pressOn(bar, place, QPointF(place.left() + 190, 60), 1.0).value, 5);
  QCOMPARE(app::thumbValue(bar, place, QPointF(place.left() + 170, 60), 1.0), 1);
  // Through the grid: the thumb dragged to the far end takes the linked cell
  // to Max on the way.
  bar.Min(1);
  bar.Max(11);
  bar.LinkedCell("$K$1");
  bar.Value(6);
  {
    app::GridView grid(window, nullptr);
    show(grid);
    const double ppp = grid.pixelsPerPoint();
    const QRectF shown = *grid.geometry()->shapeRect(bar.bounds());
    const QPoint thumb(static_cast<int>(shown.left() + 100 * ppp), static_cast<int>(shown.center().y()));
    app::events::drag(&grid, thumb, QPoint(static_cast<int>(shown.right() - 2), thumb.y()));
    QCOMPARE(bar.Value(), 11);
    QCOMPARE(window.sheet.Range("K1").Value(), host::Variant(11.0));
  }
  // Upright, the top arrow steps back.
  host::ScrollBar& upright = window.sheet.Shapes().addScrollBar("Scroll Bar 2", {0, 0, 16, 300});
  upright.Value(50);
  QCOMPARE(app::pressOn(upright, QRectF(0, 0, 16, 300), QPointF(8, 5), 1.0).value, 49);
  QCOMPARE(app::pressOn(upright, QRectF(0, 0, 16, 300), QPointF(8, 295), 1.0).value, 51);
}

void ControlViewTest::aListBoxTakesTheItemUnderTheMouseAsItIsDrawn() {
  Window window;
  writeNames(window.sheet);
  // Room for about two items: the list scrolls so the chosen one shows.
  host::ListBox& names = window.sheet.Shapes().addListBox("List Box 4", {0, 0, 80, 32});
  names.ListFillRange("$A$3:$A$7");
  names.LinkedCell("$A$2");
  const QRectF place(0, 0, 80, 32);
  const auto itemAt = [&](double y) { return app::pressOn(names, place, QPointF(20, y), 1.0); };
  QCOMPARE(itemAt(5).value, 1);
  QCOMPARE(itemAt(20).value, 2);
  names.Value(4);  // shown as the last row: 3 and 4 are the rows shown
  QCOMPARE(itemAt(5).value, 3);
  QCOMPARE(itemAt(20).value, 4);
  // Its own scroll bar at the right steps through the items.
  QCOMPARE(itemAt(5).kind, app::ControlPress::Kind::SetValue);
  QCOMPARE(app::pressOn(names, place, QPointF(75, 28), 1.0).value, 5);
  QCOMPARE(app::pressOn(names, place, QPointF(75, 3), 1.0).value, 3);

  // Through the grid: the click is the user's, so the linked cell follows,
  // on a sheet whose drawing objects are protected too.
  names.Value(0);
  window.sheet.Protect({.Password = "pw", .DrawingObjects = true});
  app::GridView grid(window, nullptr);
  show(grid);
  const auto shown = grid.geometry()->shapeRect(names.bounds());
  QVERIFY(shown);
  app::events::click(&grid, QPoint(static_cast<int>(shown->left() + 20), static_cast<int>(shown->top() + 4)));
  QCOMPARE(window.sheet.Range("A2").Value(), host::Variant(1.0));
}

void ControlViewTest::aDropDownOffersItsItemsAndTheChoiceReachesItsLinkedCell() {
  Window window;
  writeNames(window.sheet);
  host::DropDown& tests = window.sheet.Shapes().addDropDown("Drop Down 12", {100, 30, 90, 18});
  tests.ListFillRange("$A$3:$A$5");
  tests.LinkedCell("$B$1");
  app::GridView grid(window, nullptr);
  show(grid);
  const auto place = grid.geometry()->shapeRect(tests.bounds());
  QVERIFY(place);
  app::events::click(&grid, place->center().toPoint());
  QVERIFY(chooseInOpenList("王五"));
  QCOMPARE(tests.ListIndex(), 3);
  QCOMPARE(window.sheet.Range("B1").Value(), host::Variant(3.0));
}

void ControlViewTest::aHiddenControlIsNeitherFoundNorDrawn() {
  Window window;
  host::CommandButton& confirm = window.sheet.Shapes().addCommandButton("btnAddTestOK", "确定", {100, 40, 60, 24});
  const app::SheetGeometry geometry(window.sheet, QSizeF(600, 400), 1.0);
  const QRectF place = *geometry.shapeRect(confirm.bounds());
  const QImage cells = app::SheetImage().paint(window.sheet, geometry);
  QImage shown = cells;
  app::paintShapes(shown, window.sheet, geometry);
  QVERIFY(shown.pixel(place.center().toPoint()) != cells.pixel(place.center().toPoint()));
  QCOMPARE(app::shapeAt(geometry, window.sheet, place.center()), &confirm);

  confirm.Visible(false);
  QImage hidden = cells;
  app::paintShapes(hidden, window.sheet, geometry);
  QCOMPARE(hidden, cells);
  QCOMPARE(app::shapeAt(geometry, window.sheet, place.center()), nullptr);
}

void ControlViewTest::aListRuleOffersItsEntriesBesideTheActiveCell() {
  Window window;
  writeNames(window.sheet);
  window.sheet.Range("B29").Validation().Add(
      {.Type = host::xlValidateList, .Formula1 = std::string("试卷分, 折算分,标准分")});
  window.sheet.Range("C29").Validation().Add({.Type = host::xlValidateList, .Formula1 = std::string("=$A$3:$A$5")});
  window.sheet.Range("D29").Validation().Add(
      {.Type = host::xlValidateWholeNumber, .Formula1 = std::string("0"), .Formula2 = std::string("100")});
  struct Case {
    const char* cell;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"B29", {"试卷分", "折算分", "标准分"}},  // written in the rule, spaces trimmed
      {"C29", {"张三", "李四", "王五"}},        // a range of cells
      {"D29", {}},                              // a rule of another kind
      {"E29", {}},                              // no rule
  };
  for (const Case& c : cases)
    QCOMPARE(app::inCellListEntries(window.sheet, window.sheet.Range(c.cell).topLeft()), c.entries);

  // The arrow beside the active cell offers them; the entry chosen is typed
  // into the cell through the host.
  window.sheet.Range("B5").Select();
  app::GridView grid(window, nullptr);
  show(grid);
  const auto arrow = app::inCellListArrow(*grid.geometry(), {5, 2});
  QVERIFY(arrow);
  app::events::click(&grid, arrow->center().toPoint());
  QVERIFY(!QApplication::activePopupWidget());  // B5 has no list: the click selects a cell
  window.sheet.Range("B29").Select();
  window.sheet.view().scrollTopLeft = {20, 1};
  const auto b29 = app::inCellListArrow(*grid.geometry(), {29, 2});
  QVERIFY(b29);
  app::events::click(&grid, b29->center().toPoint());
  QVERIFY(chooseInOpenList("折算分"));
  QCOMPARE(window.typed, std::vector<std::string>{"折算分"});
  QCOMPARE(window.sheet.Range("B29").Value(), host::Variant("折算分"));
}

void ControlViewTest::theChartIsDrawnAndRedrawnWhenItsStudentChanges() {
  Window window;
  // Two students' marks over three tests; the chart shows the row A2 picks.
  window.sheet.Range("C3").Value(40.0);
  window.sheet.Range("D3").Value(60.0);
  window.sheet.Range("E3").Value(80.0);
  window.sheet.Range("C4").Value(90.0);
  window.sheet.Range("D4").Value(20.0);
  window.sheet.Range("E4").Value(50.0);
  window.sheet.Range("A2").Value(1.0);
  window.book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(成长图!R2C3,成长图!R2C1,0,1,3)"});
  host::ChartObject& chart = window.sheet.Shapes().addChart("图表 2", {60, 20, 300, 200});
  chart.Chart().SeriesCollection().NewSeries().Values("=成绩");
  const app::SheetGeometry geometry(window.sheet, QSizeF(700, 500), 1.0);
  const QImage cells = app::SheetImage().paint(window.sheet, geometry);
  QImage first = cells;
  app::paintShapes(first, window.sheet, geometry);
  QVERIFY(first != cells);
  window.sheet.Range("A2").Value(2.0);
  QImage second = cells;
  app::paintShapes(second, window.sheet, geometry);
  QVERIFY(second != first);
  window.sheet.Range("A2").Value(1.0);
  QImage again = cells;
  app::paintShapes(again, window.sheet, geometry);
  QCOMPARE(again, first);
}

void ControlViewTest::aShapeScrolledPartlyPastStaysInViewBelowTheFrozenRows() {
  Window window;
  // 15-point rows: the box covers rows 3 to 22 (30 to 330 points from A1's corner).
  window.sheet.Range("A1:A60").RowHeight(15);
  host::ChartObject& chart = window.sheet.Shapes().addChart("图表 2", {60, 30, 200, 300});
  const double ppp = 1.0;
  struct Case {
    std::int32_t scrolledTo;
    std::optional<engine::CellPos> frozenAt;
    std::optional<double> top;    // where the box begins, in pixels
    std::optional<double> shown;  // where its shown part begins
  };
  const double heading = app::kColumnHeadingHeight;
  const Case cases[] = {
      {1, std::nullopt, heading + 30, heading + 30},                  // not scrolled
      {10, std::nullopt, heading + 30 - 135, heading},                // rows 1 to 9 scrolled past: 135 points
      {23, std::nullopt, std::nullopt, std::nullopt},                 // all of it scrolled past
      {12, engine::CellPos{3, 1}, heading + 30 - 135, heading + 30},  // under rows 1 and 2 frozen
  };
  for (const Case& c : cases) {
    window.sheet.view().frozenAt = c.frozenAt;
    window.sheet.view().scrollTopLeft = {c.scrolledTo, 1};
    const app::SheetGeometry geometry(window.sheet, QSizeF(700, 500), ppp);
    const auto box = geometry.shapeRect(chart.bounds());
    const auto shown = geometry.shapeShown(chart.bounds());
    QCOMPARE(box.has_value(), c.top.has_value());
    QCOMPARE(shown.has_value(), c.shown.has_value());
    if (box) QCOMPARE(box->top(), *c.top);
    if (shown) QCOMPARE(shown->top(), *c.shown);
  }
  // The frozen rows are not painted over by a chart scrolled under them.
  window.sheet.view().frozenAt = engine::CellPos{3, 1};
  window.sheet.view().scrollTopLeft = {12, 1};
  const app::SheetGeometry geometry(window.sheet, QSizeF(700, 500), ppp);
  const QImage cells = app::SheetImage().paint(window.sheet, geometry);
  QImage frame = cells;
  app::paintShapes(frame, window.sheet, geometry);
  auto changed = [&](int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < frame.width(); ++x) count += frame.pixel(x, y) != cells.pixel(x, y);
    return count;
  };
  const int frozenEnd = static_cast<int>(heading + 30);
  QCOMPARE(changed(0, frozenEnd), 0);
  QVERIFY(changed(frozenEnd, frame.height()) > 0);
}

QTEST_MAIN(ControlViewTest)
#include "control_view_test.moc"
