#include "frame/ReportPage.h"

#include <string>
#include <utility>

#include "frame/Skip.h"

namespace tallowin::frame {

void runStep(const Step& step) { step(); }

void skipStep(const Step& step) { skipErrors(step); }

void setReportPage(host::Application& app, host::PageSetup& page, const ReportPageOptions& options, StepRunner run) {
  const double margin = app.InchesToPoints(kReportMarginInches);
  const double headerFooter = app.InchesToPoints(kReportHeaderFooterInches);
  run([&] { page.PrintTitleRows(kReportTitleRows); });
  if (options.titleColumns) run([&] { page.PrintTitleColumns(*options.titleColumns); });
  run([&] { page.LeftFooter(kReportLeftFooter); });
  run([&] { page.RightFooter(kReportRightFooter); });
  run([&] { page.LeftMargin(margin); });
  run([&] { page.RightMargin(margin); });
  run([&] { page.TopMargin(margin); });
  run([&] { page.BottomMargin(margin); });
  run([&] { page.HeaderMargin(headerFooter); });
  run([&] { page.FooterMargin(headerFooter); });
  run([&] { page.CenterHorizontally(true); });
  if (options.orientation) run([&] { page.Orientation(*options.orientation); });
  run([&] { page.PaperSize(host::xlPaperA4); });
  run([&] { page.Zoom(kReportZoomPercent); });
  if (options.blackAndWhite) run([&] { page.BlackAndWhite(*options.blackAndWhite); });
}

void boxTable(const host::Range& table, StepRunner run) {
  using namespace host;
  for (const auto& line : {std::pair{xlEdgeLeft, xlThin},
                           {xlEdgeTop, xlThin},
                           {xlEdgeBottom, xlThin},
                           {xlEdgeRight, xlThin},
                           {xlInsideVertical, xlHairline},
                           {xlInsideHorizontal, xlHairline}}) {
    const Border border = table.Borders(line.first);
    const XlBorderWeight weight = line.second;
    run([&] { border.LineStyle(xlContinuous); });
    run([&] { border.Weight(weight); });
    run([&] { border.ColorIndex(xlColorIndexAutomatic); });
  }
}

void fitToOnePage(host::PageSetup& page, StepRunner run) {
  run([&] { page.Zoom(false); });
  run([&] { page.FitToPagesWide(1); });
  run([&] { page.FitToPagesTall(1); });
}

void askFitToOnePage(host::Application& app, StepRunner run) {
  if (host::MsgBox(std::string(kFitQuestion), host::vbYesNo) != host::vbYes) return;
  fitToOnePage(app.ActiveSheet().PageSetup(), run);
}

void askPrintNow(host::Application& app, std::string_view jobTitle) {
  if (host::MsgBox(std::string(kPrintQuestion), host::vbYesNo) == host::vbYes)
    app.ActiveWindow().SelectedSheets().PrintOut(1, true, jobTitle);
}

}  // namespace tallowin::frame
