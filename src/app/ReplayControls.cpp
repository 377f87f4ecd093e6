#include "app/ReplayControls.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include "app/InCellList.h"
#include "app/ReplayRefusal.h"
#include "app/WidgetEvents.h"
#include "host/Shapes.h"

namespace tallowin::app {
namespace {

// The control of that name and its sheet; charts are no controls.
host::Shape& controlNamed(MainWindow& window, const ReplayStep& step) {
  host::Workbook* book = window.session().book();
  if (!book) refuse(step, "没有打开的工作簿");
  host::Shape* found = nullptr;
  for (int i = 1; i <= book->Worksheets().Count(); ++i) {
    host::Shape* shape = book->Worksheets(i).Shapes().find(step.text);
    if (!shape || shape->kind() == host::ShapeKind::Chart) continue;
    if (found)
      refuse(step,
             "工作表“" + found->Parent().Name() + "”和“" + shape->Parent().Name() + "”上都有控件“" + step.text + "”");
    found = shape;
  }
  if (!found) refuse(step, "工作簿中没有控件“" + step.text + "”");
  return *found;
}

void showSheet(MainWindow& window, const ReplayStep& step, const std::string& name) {
  host::Worksheet* active = window.activeSheet();
  if (active && active->Name() == name) return;
  QTabBar* tabs = window.tabs();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i).toStdString() != name) continue;
    events::click(tabs, tabs->tabRect(i).center());
    settle();
    return;
  }
  refuse(step, "没有工作表标签“" + name + "”");
}

// The list that a click opened, and a click on the entry `wanted` in it
// (from 1), or on the one whose text is `text`.
void clickInOpenList(const ReplayStep& step, int wanted, const std::string& text) {
  settle();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) refuse(step, "列表没有打开");
  const QList<QAction*> actions = menu->actions();
  for (int i = 0; i < actions.size(); ++i) {
    const bool match = text.empty() ? i + 1 == wanted : actions[i]->text().toStdString() == text;
    if (!match) continue;
    events::click(menu, menu->actionGeometry(actions[i]).center());
    return;
  }
  menu->close();
  refuse(step, text.empty()
                   ? "列表中没有第 " + std::to_string(wanted) + " 项（共 " + std::to_string(actions.size()) + " 项）"
                   : "列表中没有“" + text + "”");
}

}  // namespace

void replayControl(MainWindow& window, const ReplayStep& step) {
  host::Shape& control = controlNamed(window, step);
  if (!control.Visible()) refuse(step, "控件“" + step.text + "”现在是隐藏的，点不到");
  const bool isButton = control.kind() == host::ShapeKind::CommandButton;
  if (step.value && isButton) refuse(step, "“" + step.text + "”是按钮：不要给 value");
  if (!step.value && !isButton) refuse(step, "“" + step.text + "”不是按钮：要给 value");
  showSheet(window, step, control.Parent().Name());
  host::Shape& shown = controlNamed(window, step);  // the tab's macros may have changed the sheet
  // Scrolled into view as a teacher would: its far corner, then its near one.
  const engine::Sheet& cells = shown.Parent().engine();
  const host::ShapeBounds& bounds = shown.bounds();
  window.grid()->showCell(pointOnSheet(cells, bounds.left + bounds.width, bounds.top + bounds.height).cell);
  window.grid()->showCell(pointOnSheet(cells, bounds.left, bounds.top).cell);
  settle();
  const auto geometry = window.grid()->geometry();
  const auto place = geometry ? geometry->shapeRect(shown.bounds()) : std::nullopt;
  if (!place || !window.grid()->rect().contains(place->center().toPoint()))
    refuse(step, "控件“" + step.text + "”不在窗口中");
  switch (shown.kind()) {
    case host::ShapeKind::CommandButton:
    case host::ShapeKind::DropDown: events::click(window.grid(), place->center().toPoint()); break;
    default: window.perform([&] { shown.userSetValue(*step.value); }); return;
  }
  if (shown.kind() == host::ShapeKind::DropDown) clickInOpenList(step, *step.value, {});
}

void replayPick(MainWindow& window, const ReplayStep& step) {
  host::Worksheet* sheet = window.activeSheet();
  if (!sheet) refuse(step, "没有打开的工作簿");
  const engine::CellPos active = sheet->view().activeCell;
  if (inCellListEntries(*sheet, active).empty()) refuse(step, "活动单元格没有可选的列表");
  const auto geometry = window.grid()->geometry();
  const auto arrow = geometry ? inCellListArrow(*geometry, active) : std::nullopt;
  if (!arrow) refuse(step, "活动单元格不在窗口中");
  events::click(window.grid(), arrow->center().toPoint());
  clickInOpenList(step, 0, step.text);
}

void replayPreview(MainWindow& window, const ReplayStep& step) {
  showSheet(window, step, step.text);
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() != "打印预览(&V)") continue;
    if (!action->isEnabled()) refuse(step, "现在不能打印预览");
    action->trigger();
    settle();
    if (!window.preview() || !window.preview()->isVisible()) refuse(step, "工作表“" + step.text + "”没有可打印的内容");
    return;
  }
  refuse(step, "菜单中没有“打印预览”");
}

void replayPage(MainWindow& window, const ReplayStep& step) {
  PrintPreview* preview = window.preview();
  if (!preview || !preview->isVisible()) refuse(step, "打印预览没有打开");
  const int wanted = *step.value - 1;
  if (wanted >= preview->pageCount())
    refuse(step,
           "预览只有 " + std::to_string(preview->pageCount()) + " 页，没有第 " + std::to_string(*step.value) + " 页");
  auto* next = preview->findChild<QPushButton*>("btnNext");
  auto* previous = preview->findChild<QPushButton*>("btnPrevious");
  while (preview->shownPage() != wanted) {
    QPushButton* button = preview->shownPage() < wanted ? next : previous;
    events::click(button, button->rect().center());
    settle();
  }
}

}  // namespace tallowin::app
