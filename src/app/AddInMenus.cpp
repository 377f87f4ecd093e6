#include "app/AddInMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tallowin::app {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

void addEntries(QMenu* menu, const host::CommandBarControls& controls,
                const std::function<void(const host::CommandBarControl&)>& run) {
  for (const host::CommandBarControl control : controls) {
    if (!control.Visible()) continue;
    if (control.BeginGroup() && !menu->isEmpty()) menu->addSeparator();
    if (control.Type() == host::msoControlPopup) {
      QMenu* sub = menu->addMenu(qt(control.Caption()));
      sub->setEnabled(control.Enabled());
      addEntries(sub, control.Controls(), run);
      continue;
    }
    QAction* action = menu->addAction(qt(control.Caption()));
    action->setEnabled(control.Enabled());
    QObject::connect(action, &QAction::triggered, action, [control, run] { run(control); });
  }
}

}  // namespace

MenuShape menuShape(const host::CommandBar& bar) {
  MenuShape shape;
  for (const host::MenuEntry& entry : bar.Controls().tree())
    shape.emplace_back(entry.depth, static_cast<int>(entry.type), entry.caption, entry.onAction, entry.beginGroup,
                       entry.visible, entry.enabled);
  return shape;
}

std::vector<QMenu*> addCommandBarMenus(QMenuBar* menuBar, const host::CommandBar& bar,
                                       const std::function<void(const host::CommandBarControl&)>& run) {
  std::vector<QMenu*> made;
  for (const host::CommandBarControl control : bar.Controls()) {
    if (control.Type() != host::msoControlPopup || !control.Visible() || control.Controls().Count() == 0) continue;
    QMenu* menu = menuBar->addMenu(qt(control.Caption()));
    menu->setEnabled(control.Enabled());
    addEntries(menu, control.Controls(), run);
    made.push_back(menu);
  }
  return made;
}

}  // namespace tallowin::app
