#include "app/Replay.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QWindow>

#include "app/ReplayControls.h"
#include "app/ReplayDialogs.h"
#include "app/ReplayRefusal.h"
#include "app/WidgetEvents.h"
#include "cli/Cli.h"
#include "cli/MenuEntry.h"

namespace tallowin::app {

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Keys and text go where the keyboard's focus is, as they do for a teacher.
QWidget* keyboardTarget(MainWindow& window) {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  QWidget* focus = window.focusWidget();
  return focus ? focus : window.grid();
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// The action among `actions` whose caption, as the teacher reads it, is `caption`.
QAction* actionNamed(const QList<QAction*>& actions, const std::string& caption) {
  const std::string wanted = cli::captionAsNamed(caption);
  for (QAction* action : actions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    std::string shown = action->text().toStdString();
    shown = shown.substr(0, shown.find('\t'));  // the shortcut shown beside it
    if (cli::captionAsNamed(shown) == wanted) return action;
  }
  return nullptr;
}

// As a teacher does it: a click on the menu's title opens it, a click on a
// sub-menu's entry (and the Right key) opens the sub-menu, a click on the
// entry runs it.
void chooseMenu(MainWindow& window, const ReplayStep& step) {
  QMenuBar* bar = window.menuBar();
  QWidget* clickIn = bar;
  QList<QAction*> actions = bar->actions();
  const std::vector<std::string> captions = splitPath(step.text);
  for (std::size_t i = 0; i < captions.size(); ++i) {
    QAction* action = actionNamed(actions, captions[i]);
    if (!action) refuse(step, "菜单中没有“" + captions[i] + "”（" + step.text + "）");
    if (!action->isEnabled()) refuse(step, "菜单项“" + step.text + "”现在不能用");
    const bool last = i + 1 == captions.size();
    if (last && action->menu()) refuse(step, "“" + step.text + "”是一个子菜单，不是菜单项");
    if (!last && !action->menu()) refuse(step, "“" + captions[i] + "”不是子菜单（" + step.text + "）");
    const QRect place =
        clickIn == bar ? bar->actionGeometry(action) : static_cast<QMenu*>(clickIn)->actionGeometry(action);
    events::click(clickIn, place.center());
    if (last) return;
    // A sub-menu opens after a pause on its entry; the Right key opens it
    // at once, without waiting on the clock.
    if (clickIn != bar) events::key(clickIn, Qt::Key_Right);
    settle();
    QMenu* opened = action->menu();
    if (!opened->isVisible()) refuse(step, "子菜单“" + captions[i] + "”没有打开");
    clickIn = opened;
    actions = opened->actions();
  }
}

void clickTab(MainWindow& window, const ReplayStep& step) {
  QTabBar* tabs = window.tabs();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i).toStdString() != step.text) continue;
    events::click(tabs, tabs->tabRect(i).center());
    return;
  }
  refuse(step, "没有工作表标签“" + step.text + "”");
}

void clickCell(MainWindow& window, const ReplayStep& step) {
  host::Worksheet* sheet = window.activeSheet();
  if (!sheet) refuse(step, "没有打开的工作簿");
  engine::CellPos pos;
  try {
    pos = sheet->Range(step.text).topLeft();
  } catch (const std::exception&) {
    refuse(step, "“" + step.text + "”不是单元格地址");
  }
  if (sheet->engine().isRowHidden(pos.row) || sheet->engine().isColumnHidden(pos.col))
    refuse(step, "单元格 " + step.text + " 在隐藏的行或列中，点不到");
  GridView* grid = window.grid();
  grid->showCell(pos);
  const auto geometry = grid->geometry();
  const auto box = geometry ? geometry->cellRect(pos) : std::nullopt;
  if (!box) refuse(step, "单元格 " + step.text + " 不在窗口中");
  events::click(grid, box->center().toPoint());
}

// Text as an input method commits it, with Enter and Tab as keys.
void typeText(MainWindow& window, const std::string& text) {
  QString run;
  auto flush = [&] {
    if (run.isEmpty()) return;
    events::commitText(keyboardTarget(window), run);
    run.clear();
    settle();
  };
  for (const QChar c : qt(text)) {
    if (c == '\n' || c == '\t') {
      flush();
      events::key(keyboardTarget(window), c == '\n' ? Qt::Key_Return : Qt::Key_Tab);
      settle();
    } else {
      run += c;
    }
  }
  flush();
}

// A key that is a menu entry's shortcut runs the entry, as the window
// system's shortcut map does (keys sent into an offscreen window from here
// do not reach that map); any other goes to the keyboard's focus.
void pressKey(MainWindow& window, const ReplayStep& step) {
  const QKeySequence keys = QKeySequence::fromString(qt(step.text), QKeySequence::PortableText);
  if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) refuse(step, "不认识的按键“" + step.text + "”");
  for (QAction* action : window.findChildren<QAction*>()) {
    if (!action->shortcuts().contains(keys)) continue;
    if (action->isEnabled()) action->trigger();
    return;
  }
  events::keySequence(keyboardTarget(window), qt(step.text));
}

void takeShot(MainWindow& window, const ReplayOptions& options, const ReplayStep& step) {
  if (!options.shots) return;
  std::filesystem::create_directories(*options.shots);
  const std::filesystem::path file = *options.shots / (step.text + ".png");
  window.grid()->update();
  settle();
  if (!window.grab().save(qt(file.string()), "PNG")) throw StepRefused("无法写入截图“" + file.string() + "”");
  // Each open dialog (a form's view, the print preview) is pictured beside
  // the window, as NAME-DIALOG.png.
  for (QWidget* dialog : QApplication::topLevelWidgets()) {
    if (dialog == &window || !dialog->isVisible() || dialog->objectName().isEmpty() || !qobject_cast<QDialog*>(dialog))
      continue;
    const std::filesystem::path beside =
        *options.shots / (step.text + "-" + dialog->objectName().toStdString() + ".png");
    if (!dialog->grab().save(qt(beside.string()), "PNG")) throw StepRefused("无法写入截图“" + beside.string() + "”");
  }
}

void perform(MainWindow& window, const ReplayStep& step, const ReplayOptions& options) {
  using Kind = ReplayStep::Kind;
  switch (step.kind) {
    case Kind::Answer: window.prompts().queueAnswer(step.text); return;
    case Kind::Menu: return chooseMenu(window, step);
    case Kind::Tab: return clickTab(window, step);
    case Kind::Cell: return clickCell(window, step);
    case Kind::Type: return typeText(window, step.text);
    case Kind::Key: return pressKey(window, step);
    case Kind::Rename:
      if (!window.renameSheetTab(step.text, step.second)) refuse(step, "没有工作表标签“" + step.text + "”");
      return;
    case Kind::Delete:
      if (!window.deleteSheetTab(step.text)) refuse(step, "没有工作表标签“" + step.text + "”");
      return;
    case Kind::Shot: return takeShot(window, options, step);
    case Kind::Close: window.close(); return;
    case Kind::Control: return replayControl(window, step);
    case Kind::Pick: return replayPick(window, step);
    case Kind::Preview: return replayPreview(window, step);
    case Kind::Page: return replayPage(window, step);
    case Kind::Dialog: return replayDialog(window, step);
  }
}

}  // namespace

int replay(MainWindow& window, const std::vector<ReplayStep>& steps, const ReplayOptions& options) {
  RunOutcome& outcome = window.outcome();
  // The window has the keyboard, as the one a teacher works in.
  window.activateWindow();
  if (QWindow* handle = window.windowHandle()) handle->requestActivate();
  window.grid()->setFocus();
  settle();
  std::size_t next = 0;
  for (; next < steps.size() && steps[next].kind == ReplayStep::Kind::Answer; ++next)
    window.prompts().queueAnswer(steps[next].text);
  if (!window.startWith(options.file) && !outcome.stopped) {
    outcome.told.push_back("没有打开班级工作簿，脚本没有执行");
    return outcome.status() == cli::kDone ? cli::kUsageError : outcome.status();
  }
  settle();
  for (; next < steps.size() && !outcome.stopped && window.isVisible(); ++next) {
    try {
      perform(window, steps[next], options);
    } catch (const StepRefused& e) {
      outcome.told.push_back(e.what());
      outcome.stopped = cli::kUsageError;
    }
    settle();
  }
  if (next < steps.size() && !outcome.stopped)
    outcome.told.push_back("窗口已关闭，脚本第 " + std::to_string(steps[next].line) + " 行起没有执行");
  // The end of the script: nothing is saved that the script did not save.
  if (window.session().book()) window.closeBook();
  return outcome.status();
}

}  // namespace tallowin::app
