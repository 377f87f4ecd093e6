// Where printed pages go: safely written files, the print folder of a
// target, and a printer the print service does not know.
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "host/Host.h"
#include "pdf_tools.h"
#include "print/CupsPrinter.h"
#include "print/PrintService.h"
#include "print/SafeFile.h"
#include "support/host_errors.h"

namespace tallowin::print {
namespace {

using testing::filesIn;
using testing::freshFolder;

void writeText(int fd, const std::string& text) {
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SafeFile, ATakenNameGetsTheNextNumberAndTheOldFileStays) {
  const std::filesystem::path folder = freshFolder();
  std::ofstream(folder / "报表.pdf") << "earlier";
  std::ofstream(folder / "报表-2.pdf") << "earlier too";
  SafeFile file(folder);
  writeText(file.fd(), "new");
  EXPECT_EQ(file.commitAsNew("报表", ".pdf"), folder / "报表-3.pdf");
  EXPECT_EQ(contentOf(folder / "报表.pdf"), "earlier");
  EXPECT_EQ(contentOf(folder / "报表-3.pdf"), "new");
  EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"报表-2.pdf", "报表-3.pdf", "报表.pdf"}));
}

TEST(SafeFile, MakesTheFolderAndRemovesAnUncommittedFile) {
  const std::filesystem::path folder = freshFolder() / "打印" / "十二月";
  {
    SafeFile file(folder);
    writeText(file.fd(), "half");
    EXPECT_EQ(filesIn(folder).size(), 1u);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(filesIn(folder).empty());
}

TEST(PrintFolder, DotIsTheFolderBesideTheWorkbook) {
  struct Case {
    const char* place;
    std::filesystem::path folder;
  };
  const std::filesystem::path book = "/家/老师/成绩";
  const std::vector<Case> cases{
      {".", book / "打印"},
      {"报表", book / "报表"},
      {"/srv/打印", "/srv/打印"},
  };
  for (const Case& c : cases) EXPECT_EQ(printFolder(c.place, book), c.folder) << c.place;
  EXPECT_EQ(printFolder(".", ""), std::filesystem::path(".") / "打印");
}

TEST(CupsPrinter, AnUnknownPrinterIsAClearErrorAndPrintsNothing) {
  host::Application app{host::Settings(), host::Services{}};
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet = book.addSheet("报表");
  sheet.Range("A1").Value("语文");
  host::PrintJob job;
  job.sheetName = "报表";
  job.sheet = &sheet;
  job.areas = {engine::Area{1, 1, 1, 1}};
  CupsPrinter printer("没有这台打印机");
  try {
    printer.print(job);
    FAIL() << "printed to a printer that does not exist";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.number(), host::kRefused);
    EXPECT_NE(std::string(e.what()).find("找不到打印机“没有这台打印机”"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(printer.finish().empty());
}

TEST(PrintService, ChecksTheJobLikeEveryPrinter) {
  PrintService service(host::PrintTarget{host::PrintTarget::Kind::PdfFolder, "."});
  service.setWorkbookFolder(freshFolder());
  host::PrintJob job;
  job.sheetName = "报表";
  job.copies = 0;
  EXPECT_EQ(host::errorNumber([&] { service.print(job); }), host::kRefused);
  EXPECT_TRUE(service.finish().empty());
}

}  // namespace
}  // namespace tallowin::print
