// The window's printer: one question per printing, its answer for every
// job of it, and nothing printed when the teacher cancels.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/WindowPrinting.h"
#include "host/Host.h"
#include "print/LeakSuppressions.h"

TALLOWIN_PRINT_LEAK_SUPPRESSIONS()

namespace {

namespace fs = std::filesystem;
namespace app = tallowin::app;
namespace host = tallowin::host;

class WindowPrinterTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("tallowin-window-printer-" + std::to_string(getpid()));
  std::shared_ptr<app::WindowPrinter> printer =
      std::make_shared<app::WindowPrinter>(host::PrintTarget{host::PrintTarget::Kind::PdfFolder, "纸"});
  host::Application application{host::Settings(), host::Services{.printer = printer}};
  host::RunningApplication running{application};
  host::Workbook& book = application.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet = book.addSheet("试卷分");
  int asked = 0;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    printer->setWorkbookFolder(dir);
    sheet.Range("A1").Value("张三");
  }
  void TearDown() override { fs::remove_all(dir); }

  void chooseFile(const fs::path& file) {
    printer->setChooser([this, file](const host::PrintJob& first) -> std::optional<app::PrintChoice> {
      ++asked;
      EXPECT_EQ(first.sheetName, "试卷分");
      return app::PrintChoice{{file, {}}, 1};
    });
  }
};

TEST_F(WindowPrinterTest, WithoutAChooserPrintingGoesToTheSettingsTarget) {
  sheet.Range("A1:A1").PrintOut();
  const auto printed = printer->finish();
  ASSERT_EQ(printed.size(), 1U);
  EXPECT_EQ(printed[0].file.parent_path(), dir / "纸");
  EXPECT_TRUE(fs::exists(printed[0].file));
}

TEST_F(WindowPrinterTest, TheTeacherIsAskedOncePerPrintingAndItsJobsGoWhereChosen) {
  chooseFile(dir / "两份.pdf");
  sheet.Range("A1").PrintOut();
  sheet.Range("A1").PrintOut();
  const auto printed = printer->finish();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(printed.size(), 1U);
  EXPECT_EQ(printed[0].file, dir / "两份.pdf");
  EXPECT_EQ(printed[0].pages, 2);
  // The next printing asks again.
  chooseFile(dir / "再一份.pdf");
  sheet.Range("A1").PrintOut();
  (void)printer->finish();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(fs::exists(dir / "再一份.pdf"));
}

TEST_F(WindowPrinterTest, ACancelledPrintingPrintsNoneOfItsJobs) {
  printer->setChooser([this](const host::PrintJob&) -> std::optional<app::PrintChoice> {
    ++asked;
    return std::nullopt;
  });
  sheet.Range("A1").PrintOut();
  sheet.Range("A1").PrintOut();
  EXPECT_TRUE(printer->finish().empty());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(fs::exists(dir / "纸"));
}

}  // namespace
