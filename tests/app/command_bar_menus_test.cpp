// The add-in's menu as the window shows it, built from the host's command
// bars: captions with their key letters, separators, pop-ups, hidden and
// disabled entries, and a click reaching the control it was built from.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

#include "app/AddInMenus.h"
#include "host/CommandBars.h"

namespace app = tallowin::app;
namespace host = tallowin::host;

namespace {

host::CommandBarControl add(const host::CommandBarControls& to, host::MsoControlType type, const char* caption,
                            const char* onAction = "", bool beginGroup = false) {
  host::CommandBarControl control = to.Add({.Type = type});
  control.Caption(caption);
  if (*onAction) control.OnAction(onAction);
  control.BeginGroup(beginGroup);
  return control;
}

// "软件初始化 | --- | 增加考试 | 快速录入成绩 > [...]" as the teacher sees the menu.
QStringList shown(QMenu* menu) {
  QStringList items;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      items << "---";
    } else {
      QString item = action->text();
      if (!action->isEnabled()) item += " (灰)";
      if (action->menu()) item += " > [" + shown(action->menu()).join(" | ") + "]";
      items << item;
    }
  }
  return items;
}

}  // namespace

class CommandBarMenusTest : public QObject {
  Q_OBJECT

 private slots:
  void theMenuIsBuiltFromTheModel();
  void theShapeChangesWhenACommandChangesTheModel();
};

void CommandBarMenusTest::theMenuIsBuiltFromTheModel() {
  host::CommandBars bars;
  const host::CommandBarControls root =
      add(bars(1).Controls(), host::msoControlPopup, "Tallowin(&B)", "", true).Controls();
  const host::CommandBarControl first = add(root, host::msoControlButton, "软件初始化", "btnClearData_Click");
  add(root, host::msoControlButton, "增加考试", "xlshtset.btnAddTest_Click", true);
  const host::CommandBarControls quick = add(root, host::msoControlPopup, "快速录入成绩").Controls();
  add(quick, host::msoControlButton, "输入一个隐藏一个", "HideStu_Click");
  add(quick, host::msoControlButton, "锁定姓名列", "LockNameCol_Click", true);
  add(root, host::msoControlButton, "不显示的", "x").Visible(false);
  add(root, host::msoControlButton, "导入成绩(&I)...", "btnImportData_Click", true).Enabled(false);

  QMenuBar bar;
  std::vector<std::string> ran;
  const std::vector<QMenu*> menus = app::addCommandBarMenus(&bar, bars(1), [&](const host::CommandBarControl& control) {
    ran.push_back(control.exists() ? control.OnAction() : "（已删除）");
  });
  // The host's own menus (文件(&F) …) hold nothing in the model: only the add-in's is made.
  QCOMPARE(menus.size(), std::size_t{1});
  QCOMPARE(menus.front()->title(), QString("Tallowin(&B)"));
  QCOMPARE(shown(menus.front()),
           (QStringList{"软件初始化", "---", "增加考试", "快速录入成绩 > [输入一个隐藏一个 | --- | 锁定姓名列]", "---",
                        "导入成绩(&I)... (灰)"}));
  menus.front()->actions().front()->trigger();
  QCOMPARE(ran, std::vector<std::string>{"btnClearData_Click"});
  // A command deleted the entry before the menu was built again: the click
  // reaches a control that says it is gone, and the window runs nothing.
  first.Delete();
  menus.front()->actions().front()->trigger();
  QCOMPARE(ran.back(), std::string("（已删除）"));
}

void CommandBarMenusTest::theShapeChangesWhenACommandChangesTheModel() {
  host::CommandBars bars;
  const host::CommandBarControls root = add(bars(1).Controls(), host::msoControlPopup, "Tallowin(&B)").Controls();
  const host::CommandBarControl entry = add(root, host::msoControlButton, "分数校验", "btnChkScore_Click");
  const app::MenuShape before = app::menuShape(bars(1));
  QCOMPARE(app::menuShape(bars(1)), before);
  entry.Caption("分数校验(&C)");
  QVERIFY(app::menuShape(bars(1)) != before);
  const app::MenuShape renamed = app::menuShape(bars(1));
  entry.Enabled(false);
  QVERIFY(app::menuShape(bars(1)) != renamed);
}

QTEST_MAIN(CommandBarMenusTest)
#include "command_bar_menus_test.moc"
