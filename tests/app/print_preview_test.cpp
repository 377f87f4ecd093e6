// The print preview: the pages the print module lays out for a sheet, shown
// one at a time, the same pages a PDF of the sheet gets.
#include <QApplication>
#include <QPushButton>
#include <QtTest/QTest>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/PrintPreview.h"
#include "app/WidgetEvents.h"
#include "host/Error.h"
#include "host/Host.h"
#include "host/Printer.h"
#include "print/PdfPrinter.h"

namespace app = tallowin::app;
namespace host = tallowin::host;
namespace print = tallowin::print;

namespace {

// A list of `rows` students with a mark each, a title and a footer with
// the page number, on A4.
struct Report {
  host::Application application;
  host::RunningApplication running{application};
  host::Workbook& book = application.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet = book.addSheet("报表");

  explicit Report(int rows) {
    sheet.Range("A1").Value("成绩登记表");
    for (int r = 2; r < 2 + rows; ++r) {
      sheet.Cells(r, 1).Value(r - 1);
      sheet.Cells(r, 2).Value("学生" + std::to_string(r - 1));
      sheet.Cells(r, 3).Value((r * 37) % 101);
    }
    sheet.PageSetup().CenterFooter("第 &P 页");
  }
};

// How far two pictures differ: the share of pixels that are not the same.
double differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  long long count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return static_cast<double>(count) / (a.width() * a.height());
}

}  // namespace

class PrintPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void theSheetHasAsManyPagesAsItsPdfAndTheyAreTurnedByTheButtons();
  void aPageShowsWhatTheSheetHoldsNow();
  void aSheetWithNothingToPrintIsRefusedAsPrintingIs();
};

void PrintPreviewTest::theSheetHasAsManyPagesAsItsPdfAndTheyAreTurnedByTheButtons() {
  Report report(150);
  const host::PrintJob job = report.sheet.Cells().printJob();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tallowin-preview-" + std::to_string(getpid()));
  print::PdfPrinter pdf(folder);
  pdf.print(job);
  const int pdfPages = pdf.finish().front().pages;
  std::filesystem::remove_all(folder);
  QVERIFY(pdfPages > 1);

  int printed = 0;
  app::PrintPreview preview(
      job, [&] { ++printed; }, nullptr);
  preview.show();
  QCOMPARE(preview.pageCount(), pdfPages);
  QCOMPARE(preview.shownPage(), 0);
  // A4 upright at 96 dots to the inch.
  QCOMPARE(preview.pageImage().size(), QSize(794, 1123));
  const QImage first = preview.pageImage();
  auto* next = preview.findChild<QPushButton*>("btnNext");
  auto* previous = preview.findChild<QPushButton*>("btnPrevious");
  QVERIFY(next && previous);
  QVERIFY(!previous->isEnabled());
  app::events::click(next);
  QCOMPARE(preview.shownPage(), 1);
  // Another page: other names, another page number in the footer.
  QVERIFY(differing(first, preview.pageImage()) > 0.001);
  for (int i = 1; i < pdfPages + 2; ++i) preview.showPage(i);
  QCOMPARE(preview.shownPage(), pdfPages - 1);  // no page past the last
  QVERIFY(!next->isEnabled());
  app::events::click(previous);
  QCOMPARE(preview.shownPage(), pdfPages - 2);
  app::events::click(preview.findChild<QPushButton*>("btnPrint"));
  QCOMPARE(printed, 1);
}

void PrintPreviewTest::aPageShowsWhatTheSheetHoldsNow() {
  Report report(10);
  app::PrintPreview preview(report.sheet.Cells().printJob(), {}, nullptr);
  const QImage before = preview.pageImage();
  report.sheet.Range("B3").Value("欧阳明月");
  preview.showPage(0);
  QVERIFY(differing(before, preview.pageImage()) > 0);
  report.sheet.Range("B3").Value("学生2");
  preview.showPage(0);
  QCOMPARE(differing(before, preview.pageImage()), 0.0);
}

void PrintPreviewTest::aSheetWithNothingToPrintIsRefusedAsPrintingIs() {
  host::Application application;
  host::RunningApplication running{application};
  host::Worksheet& empty = application.Workbooks().Add("班级.xlsx").addSheet("空表");
  QVERIFY_THROWS_EXCEPTION(host::Error, empty.Cells().printJob());
}

QTEST_MAIN(PrintPreviewTest)
#include "print_preview_test.moc"
