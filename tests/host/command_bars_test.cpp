#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/CommandBars.h"
#include "host/Error.h"

namespace tallowin::host {
namespace {

// The host's own top-level menus of the worksheet menu bar, in order.
const std::vector<std::string> kHostMenus = {"文件(&F)", "编辑(&E)", "视图(&V)", "插入(&I)", "格式(&O)",
                                             "工具(&T)", "数据(&D)", "窗口(&W)", "帮助(&H)"};

// A two-level menu as the add-in builds it: depth 1 entries go into the root
// pop-up, depth 2 entries into the pop-up above them.
struct MenuRow {
  int depth;
  MsoControlType type;
  std::string caption;
  std::string onAction;
  int faceId;
  bool beginGroup;
};
const std::vector<MenuRow> kMenu = {
    {1, msoControlButton, "软件初始化", "btnClearData_Click", 2901, false},
    {1, msoControlButton, "自动完成表格", "btnInitialize_Click", 0, false},
    {1, msoControlButton, "删除个别学生", "btnDelStu_Click", 1088, true},
    {1, msoControlPopup, "快速录入成绩", "", 0, false},
    {2, msoControlButton, "输入一个隐藏一个", "HideStu_Click", 293, false},
    {2, msoControlButton, "锁定姓名列", "LockNameCol_Click", 893, true},
    {1, msoControlButton, "学生成长图", "btnChartK_Click", 422, false},
    {1, msoControlPopup, "报表打印", "", 0, true},
    {2, msoControlButton, "试卷分报表", "PrintSJF_Click", 0, false},
    {2, msoControlButton, "学生成长图", "PrintChart_Click", 0, false},
    {1, msoControlButton, "使用手册", "help", 983, false},
};

// Builds the menu the way the add-in's start-up does; returns the root.
CommandBarControl buildMenu(Application& app) {
  CommandBar& bar = app.CommandBars().ActiveMenuBar();
  CommandBarControl root = bar.Controls().Add({.Type = msoControlPopup, .Temporary = true});
  root.Caption("Tallowin(&B)");
  root.BeginGroup(true);
  CommandBarControl popup;
  for (const MenuRow& row : kMenu) {
    CommandBarControl parent = row.depth == 1 ? root : popup;
    CommandBarControl item = parent.Controls().Add({.Type = row.type});
    item.Caption(row.caption);
    if (!row.onAction.empty()) item.OnAction(row.onAction);
    if (row.faceId != 0) item.FaceId(row.faceId);
    if (row.beginGroup) item.BeginGroup(true);
    if (row.type == msoControlPopup) popup = item;
  }
  return root;
}

std::vector<std::string> captions(const CommandBarControls& controls) {
  std::vector<std::string> result;
  for (CommandBarControl control : controls) result.push_back(control.Caption());
  return result;
}

// Runs the call and gives the host error number it raised, or nothing.
std::optional<int> errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.number();
  }
  return std::nullopt;
}

TEST(CommandBars, TheWorksheetMenuBarComesFirstWithTheHostMenus) {
  Application app;
  CommandBars& bars = app.CommandBars();
  EXPECT_EQ(&bars, &app.CommandBars());
  EXPECT_EQ(bars.Count(), 2);
  EXPECT_EQ(bars(1).Name(), "Worksheet Menu Bar");
  EXPECT_EQ(bars(1).Index(), 1);
  EXPECT_EQ(&bars.ActiveMenuBar(), &bars(1));
  EXPECT_EQ(bars(2).Name(), "Standard");

  EXPECT_EQ(captions(bars(1).Controls()), kHostMenus);
  for (CommandBarControl menu : bars(1).Controls()) {
    EXPECT_EQ(menu.Type(), msoControlPopup);
    EXPECT_FALSE(menu.Temporary());
  }
}

TEST(CommandBars, FindsABarByNameOrLocalNameIgnoringCase) {
  Application app;
  CommandBars& bars = app.CommandBars();
  struct Case {
    const char* name;
    int index;  // 0: not found, raises 5
  };
  for (const Case& c : std::vector<Case>{{"Worksheet Menu Bar", 1},
                                         {"worksheet menu bar", 1},
                                         {"工作表菜单栏", 1},
                                         {"Standard", 2},
                                         {"Chart Menu Bar", 0},
                                         {"", 0}}) {
    SCOPED_TRACE(c.name);
    if (c.index == 0) {
      EXPECT_EQ(errorOf([&] { bars(c.name); }), kInvalidCall);
    } else {
      EXPECT_EQ(bars(c.name).Index(), c.index);
    }
  }
  for (int index : {0, -1, 3}) EXPECT_EQ(errorOf([&] { bars(index); }), kInvalidCall) << index;
}

TEST(CommandBarControls, BuildsTheTwoLevelMenuAndWalksItBackInOrder) {
  Application app;
  const CommandBarControl root = buildMenu(app);

  const std::vector<MenuEntry> tree = app.CommandBars()(1).Controls().tree();
  ASSERT_EQ(tree.size(), kHostMenus.size() + 1 + kMenu.size());
  for (std::size_t i = 0; i < kHostMenus.size(); ++i) {
    EXPECT_EQ(tree[i].depth, 0);
    EXPECT_EQ(tree[i].caption, kHostMenus[i]);
  }
  const MenuEntry& top = tree[kHostMenus.size()];
  EXPECT_EQ(top.depth, 0);
  EXPECT_TRUE(top.control == root);
  EXPECT_EQ(top.type, msoControlPopup);
  EXPECT_EQ(top.caption, "Tallowin(&B)");
  EXPECT_TRUE(top.beginGroup);
  EXPECT_TRUE(root.Temporary());

  int positionAt[3] = {0, 0, 0};  // the row's position in its parent, from 1, by depth
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuRow& row = kMenu[i];
    const MenuEntry& entry = tree[kHostMenus.size() + 1 + i];
    SCOPED_TRACE(row.caption);
    const int position = ++positionAt[row.depth];
    if (row.depth == 1) positionAt[2] = 0;
    EXPECT_EQ(entry.depth, row.depth);
    EXPECT_EQ(entry.type, row.type);
    EXPECT_EQ(entry.caption, row.caption);
    EXPECT_EQ(entry.onAction, row.onAction);
    EXPECT_EQ(entry.faceId, row.faceId);
    EXPECT_EQ(entry.beginGroup, row.beginGroup);
    EXPECT_TRUE(entry.visible);
    EXPECT_TRUE(entry.enabled);
    // The handle reads the same properties.
    const CommandBarControl& control = entry.control;
    EXPECT_EQ(control.Type(), row.type);
    EXPECT_EQ(control.Caption(), row.caption);
    EXPECT_EQ(control.OnAction(), row.onAction);
    if (row.type == msoControlButton) {
      EXPECT_EQ(control.FaceId(), row.faceId);
    }
    EXPECT_EQ(control.BeginGroup(), row.beginGroup);
    EXPECT_FALSE(control.Temporary());
    EXPECT_EQ(control.Index(), position);
  }

  // The same tree, walked through the members the add-in uses.
  const CommandBarControls entries = root.Controls();
  EXPECT_EQ(entries.Count(), 7);
  EXPECT_EQ(captions(entries), (std::vector<std::string>{"软件初始化", "自动完成表格", "删除个别学生", "快速录入成绩",
                                                         "学生成长图", "报表打印", "使用手册"}));
  EXPECT_EQ(captions(entries(4).Controls()), (std::vector<std::string>{"输入一个隐藏一个", "锁定姓名列"}));
  EXPECT_EQ(entries("报表打印").Controls()(2).OnAction(), "PrintChart_Click");
  EXPECT_EQ(entries("学生成长图").OnAction(), "btnChartK_Click");
}

TEST(CommandBarControls, ANewButtonHasTheHostDefaults) {
  Application app;
  const CommandBarControl button = app.CommandBars()(1).Controls().Add();
  EXPECT_EQ(button.Type(), msoControlButton);
  EXPECT_EQ(button.Caption(), "");
  EXPECT_EQ(button.OnAction(), "");
  EXPECT_EQ(button.FaceId(), 0);
  EXPECT_FALSE(button.BeginGroup());
  EXPECT_FALSE(button.Temporary());
  EXPECT_TRUE(button.Visible());
  EXPECT_TRUE(button.Enabled());
  EXPECT_EQ(button.Tag(), "");

  button.Visible(false);
  button.Enabled(false);
  button.Tag("标记");
  EXPECT_FALSE(button.Visible());
  EXPECT_FALSE(button.Enabled());
  EXPECT_EQ(button.Tag(), "标记");
}

TEST(CommandBarControls, FindsByCaptionExactlyFirstThenWithoutAccessKeys) {
  Application app;
  buildMenu(app);
  const CommandBarControls menus = app.CommandBars()(1).Controls();
  menus.Add().Caption("&Save");
  menus.Add().Caption("Save");
  menus.Add().Caption("R&&D(&R)");
  struct Case {
    const char* query;
    int index;  // 0: not found, raises 5
  };
  for (const Case& c : std::vector<Case>{{"Tallowin(&B)", 10},
                                         {"Tallowin(B)", 10},
                                         {"Tallow&in(B)", 10},
                                         {"文件(&F)", 1},
                                         {"文件(F)", 1},
                                         {"帮助(H)", 9},
                                         {"Save", 12},     // exact beats "&Save" before it
                                         {"S&ave", 11},    // no exact match: the first that reads "Save"
                                         {"R&&D(R)", 13},  // "&&" is a shown "&"
                                         {"tallowin(&B)", 0},
                                         {"Tallowin", 0},
                                         {"", 0}}) {
    SCOPED_TRACE(c.query);
    if (c.index == 0) {
      EXPECT_EQ(menus.find(c.query), std::nullopt);
      EXPECT_EQ(errorOf([&] { menus(c.query); }), kInvalidCall);
    } else {
      EXPECT_EQ(menus(c.query).Index(), c.index);
    }
  }
}

TEST(CommandBarControls, DeletingByCaptionRemovesTheWholeSubtree) {
  Application app;
  const CommandBarControl root = buildMenu(app);
  const CommandBarControl popup = root.Controls()("快速录入成绩");
  const CommandBarControl inner = popup.Controls()(1);
  const CommandBarControl after = app.CommandBars()(1).Controls().Add();
  after.Caption("之后");

  app.CommandBars()(1).Controls()("Tallowin(&B)").Delete();

  const CommandBarControls menus = app.CommandBars()(1).Controls();
  EXPECT_EQ(menus.Count(), 10);
  EXPECT_EQ(menus.find("Tallowin(&B)"), std::nullopt);
  EXPECT_EQ(menus.tree().size(), 10U);
  EXPECT_EQ(after.Index(), 10);
  for (const CommandBarControl& gone : {root, popup, inner}) EXPECT_FALSE(gone.exists());
  EXPECT_TRUE(after.exists());
}

TEST(CommandBarControls, DeletingAMissingControlRaises5AndChangesNothing) {
  Application app;
  const CommandBarControls menus = app.CommandBars()(1).Controls();
  const auto deleteMenu = [&] { app.CommandBars()(1).Controls()("Tallowin(&B)").Delete(); };

  EXPECT_EQ(errorOf(deleteMenu), kInvalidCall);  // never built
  EXPECT_EQ(captions(menus), kHostMenus);

  buildMenu(app);
  const std::size_t built = menus.tree().size();
  EXPECT_EQ(errorOf([&] { menus("Tallowin(&C)").Delete(); }), kInvalidCall);
  EXPECT_EQ(errorOf([&] { menus(11).Delete(); }), kInvalidCall);
  EXPECT_EQ(menus.tree().size(), built);

  EXPECT_EQ(errorOf(deleteMenu), std::nullopt);
  EXPECT_EQ(errorOf(deleteMenu), kInvalidCall);  // already gone
  EXPECT_EQ(captions(menus), kHostMenus);
}

TEST(CommandBarControls, StartingTwiceLeavesOneMenuWhenTheOldOneIsDeletedFirst) {
  Application app;
  for (int start = 0; start < 2; ++start) {
    errorOf([&] { app.CommandBars()(1).Controls()("Tallowin(&B)").Delete(); });
    buildMenu(app);
  }
  int copies = 0;
  for (CommandBarControl control : app.CommandBars()(1).Controls()) copies += control.Caption() == "Tallowin(&B)";
  EXPECT_EQ(copies, 1);
}

TEST(CommandBarControls, AddPutsTheControlBeforeTheGivenPosition) {
  struct Case {
    std::optional<int> before;
    std::optional<int> index;  // where it lands; nothing: raises 5 and adds nothing
  };
  for (const Case& c :
       std::vector<Case>{{std::nullopt, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, {}}, {-1, {}}, {5, {}}}) {
    SCOPED_TRACE(c.before.value_or(99));
    Application app;
    const CommandBarControls controls = app.CommandBars()(1).Controls().Add({.Type = msoControlPopup}).Controls();
    for (const char* caption : {"一", "二", "三"}) controls.Add().Caption(caption);
    std::vector<std::string> expected = captions(controls);
    if (c.index) {
      const CommandBarControl added = controls.Add({.Before = c.before});
      added.Caption("新");
      EXPECT_EQ(added.Index(), *c.index);
      expected.insert(expected.begin() + (*c.index - 1), "新");
    } else {
      EXPECT_EQ(errorOf([&] { controls.Add({.Before = c.before}); }), kInvalidCall);
    }
    EXPECT_EQ(captions(controls), expected);
  }
}

TEST(CommandBarControls, OnlyButtonsAndPopupsCanBeAdded) {
  Application app;
  const CommandBarControls menus = app.CommandBars()(1).Controls();
  for (int type : {0, 2, 3, 4, 5, 11}) {
    EXPECT_EQ(errorOf([&] { menus.Add({.Type = static_cast<MsoControlType>(type)}); }), kInvalidCall) << type;
  }
  EXPECT_EQ(menus.Count(), 9);
  EXPECT_EQ(menus.Add({.Type = msoControlButton, .Id = 2950}).Type(), msoControlButton);  // Id is ignored
}

TEST(CommandBarControls, MembersThatDoNotFitTheKindOfControlAreRefused) {
  Application app;
  const CommandBarControls menus = app.CommandBars()(1).Controls();
  const CommandBarControl button = menus.Add();
  const CommandBarControl popup = menus.Add({.Type = msoControlPopup});
  EXPECT_EQ(errorOf([&] { button.Controls(); }), kNotSupported);
  EXPECT_EQ(errorOf([&] { popup.FaceId(); }), kNotSupported);
  EXPECT_EQ(errorOf([&] { popup.FaceId(2901); }), kNotSupported);
  EXPECT_EQ(errorOf([&] { button.FaceId(-1); }), kInvalidCall);
  EXPECT_EQ(errorOf([&] { button.Caption("\xff\xfe"); }), kInvalidCall);
  EXPECT_EQ(errorOf([&] { button.OnAction("\xc3"); }), kInvalidCall);
  EXPECT_EQ(button.Caption(), "");
  EXPECT_EQ(button.FaceId(), 0);
}

TEST(CommandBarControl, ExecuteRunsTheMacroNamedByOnAction) {
  Application app;
  const CommandBarControl root = buildMenu(app);
  std::vector<std::string> ran;
  app.CommandBars().runMacro = [&](const std::string& macro) { ran.push_back(macro); };

  root.Controls()("软件初始化").Execute();
  root.Controls()("报表打印").Controls()("学生成长图").Execute();
  root.Controls()("快速录入成绩").Execute();  // a pop-up only opens
  EXPECT_EQ(ran, (std::vector<std::string>{"btnClearData_Click", "PrintChart_Click"}));

  const CommandBarControl noMacro = root.Controls().Add();
  noMacro.Caption("空");
  EXPECT_EQ(errorOf([&] { noMacro.Execute(); }), kRefused);
  const CommandBarControl disabled = root.Controls()("使用手册");
  disabled.Enabled(false);
  EXPECT_EQ(errorOf([&] { disabled.Execute(); }), kRefused);
  app.CommandBars().runMacro = nullptr;
  EXPECT_EQ(errorOf([&] { root.Controls()("软件初始化").Execute(); }), kRefused);
  EXPECT_EQ(ran.size(), 2U);
}

TEST(CommandBarControl, AMacroMayDeleteTheMenuThatRunsIt) {
  Application app;
  const CommandBarControl root = buildMenu(app);
  std::string ran;
  app.CommandBars().runMacro = [&](const std::string& macro) {
    app.CommandBars()(1).Controls()("Tallowin(&B)").Delete();
    ran = macro;
  };
  root.Controls()("使用手册").Execute();
  EXPECT_EQ(ran, "help");
  EXPECT_FALSE(root.exists());
}

TEST(CommandBarControl, ADeletedControlRaisesAnErrorWhenUsedAgain) {
  Application app;
  const CommandBarControl root = buildMenu(app);
  const CommandBarControl button = root.Controls()(1);
  const CommandBarControl popup = root.Controls()("快速录入成绩");
  const CommandBarControls popupEntries = popup.Controls();
  root.Delete();

  const std::vector<std::function<void()>> calls = {
      [&] { button.Caption(); },        [&] { button.Caption("新"); }, [&] { button.OnAction(); },
      [&] { button.OnAction("x"); },    [&] { button.FaceId(); },      [&] { button.FaceId(1); },
      [&] { button.BeginGroup(true); }, [&] { button.Type(); },        [&] { button.Index(); },
      [&] { button.Execute(); },        [&] { button.Delete(); },      [&] { root.Delete(); },
      [&] { root.Controls(); },         [&] { popup.Controls(); },     [&] { popupEntries.Add(); },
      [&] { popupEntries.Count(); },    [&] { popupEntries(1); },      [&] { popupEntries("输入一个隐藏一个"); },
      [&] { popupEntries.tree(); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(errorOf(calls[i]), kControlMethodFailed) << i;
  EXPECT_EQ(captions(popupEntries), std::vector<std::string>{});
  EXPECT_EQ(captions(app.CommandBars()(1).Controls()), kHostMenus);
}

TEST(CommandBarControl, AHandleOutlivingTheApplicationOrNeverSetRaises) {
  std::optional<CommandBarControl> kept;
  {
    Application app;
    kept = buildMenu(app).Controls()(1);
  }
  EXPECT_FALSE(kept->exists());
  EXPECT_EQ(errorOf([&] { kept->Caption(); }), kControlMethodFailed);

  const CommandBarControl unset;
  EXPECT_EQ(errorOf([&] { unset.Caption(); }), kObjectNotSet);
  EXPECT_FALSE(unset.exists());
}

TEST(CommandBarControls, DeletingWhileIteratingEndsSafely) {
  Application app;
  const CommandBarControls menus = app.CommandBars()(1).Controls();
  std::vector<std::string> seen;
  for (CommandBarControl menu : menus) {
    seen.push_back(menu.Caption());
    menu.Delete();  // the next one moves into this position and is skipped
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"文件(&F)", "视图(&V)", "格式(&O)", "数据(&D)", "帮助(&H)"}));
  EXPECT_EQ(captions(menus), (std::vector<std::string>{"编辑(&E)", "插入(&I)", "工具(&T)", "窗口(&W)"}));
}

TEST(CommandBarControls, DeeplyNestedPopupsAreWalkedAndReleasedWithoutRecursion) {
  Application app;
  const CommandBarControl top = app.CommandBars()(1).Controls().Add({.Type = msoControlPopup});
  CommandBarControl deepest = top;
  for (int depth = 0; depth < 100000; ++depth) deepest = deepest.Controls().Add({.Type = msoControlPopup});
  const std::vector<MenuEntry> tree = top.Controls().tree();
  ASSERT_EQ(tree.size(), 100000U);
  EXPECT_EQ(tree.back().depth, 99999);
  top.Delete();
  EXPECT_FALSE(deepest.exists());
}

}  // namespace
}  // namespace tallowin::host
