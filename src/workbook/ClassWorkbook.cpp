#include "workbook/ClassWorkbook.h"

#include <string>

#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "workbook/SheetBuilders.h"

namespace tallowin::workbook {

void buildClassWorkbook(host::Workbook& book) {
  if (book.Worksheets().Count() != 0)
    throw host::Error(host::kRefused, "只能在空的工作簿中建立班级工作簿：“" + book.Name() + "”中已经有工作表了");
  for (std::string_view name : layout::kSheets) book.Worksheets().Add(std::string(name));

  buildSettingsSheet(book);
  for (std::string_view name : {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore})
    buildScoreSheet(book, name);
  buildSubjectRankSheet(book);
  buildStatisticsSheet(book);
  buildGrowthChartSheet(book);
  // The Report sheet is scratch space for the comparison and the reports:
  // each run replaces all of it.

  // Last: the host refuses shape changes under protected drawing objects.
  layout::protectSettings(book);
  layout::protectOverallStatistics(book);
  layout::protectGrowthChart(book);

  host::Worksheet& settings = layout::settings(book);
  settings.Select();
  settings.Range(layout::kTitleLead).Select();
}

}  // namespace tallowin::workbook
