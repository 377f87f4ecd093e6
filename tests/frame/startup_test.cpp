// Start-up: the window caption, the host-version marker in Settings G2, the
// Settings sheet protected again, the workbook counted as saved, the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "class_book.h"
#include "frame/Commands.h"
#include "frame/Registry.h"
#include "frame/SheetProtection.h"
#include "frame/clsTallowin.h"
#include "host/Host.h"
#include "support/host_errors.h"

namespace tallowin::frame {
namespace {

constexpr const char* kCaption = "Corvane - 专为一线教师量身打造的一款精品软件！";

int menusNamed(host::Application& app, const std::string& caption) {
  int count = 0;
  for (host::CommandBarControl control : app.CommandBars().ActiveMenuBar().Controls())
    if (control.Caption() == caption) ++count;
  return count;
}

TEST(Startup, BrandsTheWindowStampsTheMarkerAndBuildsTheMenu) {
  frametest::ClassBook fixture;
  host::Application& app = fixture.app;
  host::Worksheet& settings = fixture.sheet("设置");
  fixture.sheet("报表").Select();

  clsTallowin().Begin();

  EXPECT_EQ(app.Caption(), kCaption);
  EXPECT_EQ(&app.ActiveSheet(), &settings);
  EXPECT_EQ(settings.Range("G2").Value(), host::Variant("2k3"));
  EXPECT_EQ(menusNamed(app, "Tallowin(&B)"), 1);
  EXPECT_TRUE(fixture.prompts->transcript().empty());
}

TEST(Startup, MarksTheHostVersion) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"9.0", "2k"}, {"10.0", "2k3"}, {"11.0", "2k3"}, {"12.0", "2k3"}, {"9.01", "2k3"}};
  for (const auto& [version, marker] : cases) {
    frametest::ClassBook fixture(version);
    clsTallowin().Begin();
    EXPECT_EQ(fixture.sheet("设置").Range("G2").Value(), host::Variant(marker)) << version;
  }
}

// A workbook moved to another host adapts at its next start.
TEST(Startup, RewritesAMarkerLeftByAnotherHost) {
  frametest::ClassBook fixture("9.0");
  host::Worksheet& settings = fixture.sheet("设置");
  settings.Unprotect(fixture.sheetPassword());
  settings.Range("G2").Value("2k3");
  settings.Protect({.Password = fixture.sheetPassword(), .DrawingObjects = true});
  clsTallowin().Begin();
  EXPECT_EQ(settings.Range("G2").Value(), host::Variant("2k"));
}

// The Overall Statistics and Growth Chart sheets protected as a host of the
// marker given protects them, whichever host runs now.
void protectAsMarked(frametest::ClassBook& fixture, bool marker2000, const std::string& statsPassword) {
  const std::string chartPassword = fixture.app.settings().chartPassword().reveal();
  fixture.sheet("整体统计")
      .setProtection(host::SheetProtection::from(layout::overallStatisticsProtection(marker2000, statsPassword)));
  fixture.sheet("成长图").setProtection(
      host::SheetProtection::from(layout::growthChartProtection(marker2000, chartPassword)));
}

struct MovedCase {
  const char* what;
  std::string version;       // the host that starts the workbook
  std::string storedMarker;  // G2 as the workbook comes
  std::string protectedAs;   // the marker its sheets are protected under
  std::string marker;        // G2 afterwards
  bool allowed;              // the 2003 host's Allow options on both sheets afterwards
};

TEST(Startup, AWorkbookMovedToAnotherHostTakesThatHostsProtection) {
  const std::vector<MovedCase> cases{
      {"from the 2000 host to a newer one", "11.0", "2k", "2k", "2k3", true},
      {"from a newer host to the 2000 one", "9.0", "2k3", "2k3", "2k", false},
      {"never started", "11.0", "", "2k", "2k3", true},
      // The marker does not change: the protection is left as it is.
      {"the same host again", "11.0", "2k3", "2k", "2k3", false},
  };
  for (const MovedCase& c : cases) {
    SCOPED_TRACE(c.what);
    frametest::ClassBook fixture(c.version);
    host::Worksheet& settings = fixture.sheet("设置");
    settings.Unprotect(fixture.sheetPassword());
    settings.Range("G2").Value(c.storedMarker);
    settings.Protect({.Password = fixture.sheetPassword(), .DrawingObjects = true});
    protectAsMarked(fixture, c.protectedAs == "2k", fixture.sheetPassword());

    clsTallowin().Begin();

    EXPECT_EQ(settings.Range("G2").Value(), host::Variant(c.marker));
    const host::SheetProtection& stats = fixture.sheet("整体统计").protection();
    const host::SheetProtection& chart = fixture.sheet("成长图").protection();
    EXPECT_EQ(stats.allowFormattingCells, c.allowed);
    EXPECT_EQ(stats.allowFormattingRows, c.allowed);
    EXPECT_EQ(stats.allowInsertingColumns, c.allowed);
    EXPECT_EQ(chart.allowFormattingColumns, c.allowed);
    EXPECT_FALSE(chart.allowFormattingCells);
    EXPECT_TRUE(stats.contents && stats.drawingObjects);
    EXPECT_TRUE(chart.contents && chart.drawingObjects);
    EXPECT_TRUE(stats.password.matches(fixture.sheetPassword()));
    EXPECT_TRUE(chart.password.matches(fixture.app.settings().chartPassword().reveal()));
    EXPECT_TRUE(fixture.book.Saved());
    EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 1);
  }
}

// A statistics sheet under another password cannot take the new host's
// protection: the old marker stays, so the commands go on treating the
// sheets as they are protected (and the next start tries again), and the
// start-up still ends with the menu.
TEST(Startup, AMovedWorkbookWhoseSheetsCannotBeProtectedAgainKeepsItsMarker) {
  frametest::ClassBook fixture("11.0");
  host::Worksheet& settings = fixture.sheet("设置");
  settings.Unprotect(fixture.sheetPassword());
  settings.Range("G2").Value("2k");
  settings.Protect({.Password = fixture.sheetPassword(), .DrawingObjects = true});
  protectAsMarked(fixture, true, "another");

  EXPECT_EQ(host::errorNumber([] { clsTallowin().Begin(); }), 0);

  EXPECT_EQ(settings.Range("G2").Value(), host::Variant("2k"));
  EXPECT_TRUE(fixture.sheet("整体统计").protection().password.matches("another"));
  EXPECT_FALSE(fixture.sheet("整体统计").protection().allowInsertingColumns);
  EXPECT_FALSE(fixture.sheet("成长图").protection().allowFormattingColumns);
  EXPECT_TRUE(settings.ProtectContents());
  EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 1);
  EXPECT_TRUE(fixture.prompts->transcript().empty());
}

TEST(Startup, LeavesTheWorkbookSavedAlthoughG2WasWritten) {
  frametest::ClassBook fixture;
  EXPECT_FALSE(fixture.book.Saved());  // the fixture's own sheets count as changes
  clsTallowin().Begin();
  EXPECT_TRUE(fixture.book.Saved());
}

TEST(Startup, ProtectsSettingsAgainWithThePasswordAndDrawingObjects) {
  for (const std::string version : {"9.0", "11.0"}) {
    frametest::ClassBook fixture(version);
    host::Worksheet& settings = fixture.sheet("设置");
    clsTallowin().Begin();
    EXPECT_TRUE(settings.ProtectContents()) << version;
    EXPECT_TRUE(settings.ProtectDrawingObjects()) << version;
    EXPECT_EQ(host::errorNumber([&] { settings.Range("G2").Value("x"); }), host::kRefused) << version;
    EXPECT_EQ(host::errorNumber([&] { settings.Unprotect("wrong"); }), host::kRefused) << version;
    EXPECT_EQ(host::errorNumber([&] { settings.Unprotect(fixture.sheetPassword()); }), 0) << version;
  }
}

TEST(Startup, StartingTwiceLeavesOneMenu) {
  frametest::ClassBook fixture;
  clsTallowin().Begin();
  clsTallowin().Begin();
  EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 1);
  EXPECT_EQ(fixture.app.CommandBars().ActiveMenuBar().Controls().Count(), 10);  // the host's nine and ours
}

// The steps before the failing one stay done: the caption is set, the menu
// is not built.
TEST(Startup, StopsAtAWorkbookWithoutTheSettingsSheet) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("别的.xlsx");
  book.addSheet("Sheet1");
  app.setThisWorkbook(&book);

  EXPECT_EQ(host::errorNumber([] { clsTallowin().Begin(); }), host::kSubscriptOutOfRange);
  EXPECT_EQ(app.Caption(), kCaption);
  EXPECT_EQ(menusNamed(app, "Tallowin(&B)"), 0);
  EXPECT_FALSE(book.Saved());
}

TEST(Startup, StopsAtSettingsProtectedWithAnotherPassword) {
  frametest::ClassBook fixture;
  host::Worksheet& settings = fixture.sheet("设置");
  settings.Unprotect(fixture.sheetPassword());
  settings.Protect({.Password = "another", .DrawingObjects = true});

  EXPECT_EQ(host::errorNumber([] { clsTallowin().Begin(); }), host::kRefused);
  EXPECT_EQ(fixture.app.Caption(), kCaption);
  EXPECT_TRUE(settings.Range("G2").Value().isEmpty());
  EXPECT_FALSE(fixture.book.Saved());
  EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 0);
}

TEST(Startup, IsReachedThroughTheAddInComponent) {
  Registry registry;
  registerCommands(registry);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"clsAddMenuBar", "DeleteMenuBar"}, {"clsAddMenuBar", "myMenuBar"}, {"clsTallowin", "Begin"}};
  EXPECT_EQ(registry.entries(), expected);

  frametest::ClassBook fixture;
  registry.call("Tallowin.clsTallowin", "Begin");
  EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 1);
  registry.call("Tallowin.clsAddMenuBar", "DeleteMenuBar");
  EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 0);
  registry.call("Tallowin.clsAddMenuBar", "myMenuBar");
  EXPECT_EQ(menusNamed(fixture.app, "Tallowin(&B)"), 1);
}

}  // namespace
}  // namespace tallowin::frame
