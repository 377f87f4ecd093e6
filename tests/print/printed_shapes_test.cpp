// Which shapes a printed page shows, read back with pdftotext: those shown
// and flagged to print, each kind with the texts the host draws on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "pdf_tools.h"
#include "print/PdfPrinter.h"

namespace tallowin::print {
namespace {

using testing::freshFolder;
using testing::pageCount;
using testing::pageText;

// A sheet printing A1:H20 with a title in A1; the controls' lists come from
// column Z, outside the print area, so only the controls can print them.
struct ControlSheet {
  std::filesystem::path folder = freshFolder();
  std::shared_ptr<PdfPrinter> printer = std::make_shared<PdfPrinter>(folder);
  host::Application app{host::Settings(), host::Services{.printer = printer}};
  host::RunningApplication running{app};
  host::Worksheet& sheet = app.Workbooks().Add("班级.xlsx").addSheet("设置");

  ControlSheet() {
    sheet.Range("A1").Value("考试设置");
    const char* items[] = {"第一次月考", "第二次月考", "期中考试", "按钮之下", "隐藏列表项"};
    for (int i = 0; i < 5; ++i) sheet.Cells(i + 1, 26).Value(items[i]);
    sheet.PageSetup().PrintArea("$A$1:$H$20");
  }

  std::string printedText() {
    sheet.Cells().PrintOut();
    const std::vector<PrintedOutput> written = printer->finish();
    EXPECT_EQ(written.size(), 1u);
    if (written.empty()) return {};
    EXPECT_EQ(pageCount(written.front().file), 1);
    return pageText(written.front().file, 1);
  }
};

TEST(PrintedShapes, TheShownAndFlaggedOnesPrintAsTheHostDrawsThem) {
  ControlSheet s;
  host::Shapes& shapes = s.sheet.Shapes();
  // A command button stays off paper unless it is flagged to print.
  shapes.addCommandButton("btnAddTestOK", "确定增加", {20, 40, 60, 20});
  shapes.addCommandButton("btnPrint", "打印按钮", {100, 40, 60, 20}).PrintObject(true);
  // A drop-down shows its chosen item only.
  host::DropDown& tests = shapes.addDropDown("Drop Down 12", {20, 80, 100, 18});
  tests.ListFillRange("$Z$1:$Z$3");
  tests.Value(2);
  // A list box flagged off, and a hidden one, print nothing.
  host::ListBox& quiet = shapes.addListBox("List Box 4", {150, 80, 80, 60});
  quiet.ListFillRange("$Z$4:$Z$4");
  quiet.PrintObject(false);
  host::ListBox& hidden = shapes.addListBox("List Box 5", {250, 80, 80, 60});
  hidden.ListFillRange("$Z$5:$Z$5");
  hidden.Visible(false);

  const std::string text = s.printedText();
  struct Case {
    const char* text;
    bool printed;
  };
  for (const Case& c :
       {Case{"考试设置", true}, Case{"确定增加", false}, Case{"打印按钮", true}, Case{"第二次月考", true},
        Case{"第一次月考", false}, Case{"期中考试", false}, Case{"按钮之下", false}, Case{"隐藏列表项", false}})
    EXPECT_EQ(text.find(c.text) != std::string::npos, c.printed) << c.text << "\n" << text;
}

// Without a print area the sheet prints as far as its content shows and its
// printed shapes reach, not its whole used range (a format far down, a
// button that does not print): a list box below the content adds the page
// it lies on, nothing adds blank pages.
TEST(PrintedShapes, TheUsedRangePrintsAsFarAsContentAndPrintedShapesReach) {
  struct Case {
    const char* what;
    double listTop;  // points from the sheet's top
    int pages;       // the list's item prints on the last
  };
  // Default rows are 14.25 points: row 80 starts at 1125.75, on a second
  // portrait page of about 50 rows.
  for (const Case& c : {Case{"over the content's page", 60, 1}, Case{"below it", 1125.75, 2}}) {
    ControlSheet s;
    s.sheet.PageSetup().PrintArea("");
    s.sheet.Range("Z1:Z5").ClearContents();  // the list comes from another sheet
    s.sheet.Parent().addSheet("名单").Range("A1").Value("第一次月考");
    s.sheet.Range("Z300").Locked(false);  // in the used range, shows nothing
    s.sheet.Shapes().addCommandButton("btnFar", "远处按钮", {20, 4000, 60, 20});
    host::ListBox& list = s.sheet.Shapes().addListBox("List Box 4", {20, c.listTop, 80, 40});
    list.ListFillRange("名单!$A$1:$A$1");
    s.sheet.Cells().PrintOut();
    const std::vector<PrintedOutput> written = s.printer->finish();
    ASSERT_EQ(written.size(), 1u) << c.what;
    const int pages = pageCount(written.front().file);
    ASSERT_EQ(pages, c.pages) << c.what;
    EXPECT_NE(pageText(written.front().file, pages).find("第一次月考"), std::string::npos) << c.what;
    EXPECT_NE(pageText(written.front().file, 1).find("考试设置"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace tallowin::print
