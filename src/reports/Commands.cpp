#include "reports/Commands.h"

#include "reports/clsPrintReport.h"

namespace tallowin::reports {

// FontTable takes the range to format, so the workbook's macros call it
// directly rather than by name.
void registerCommands(frame::Registry& registry) {
  registry.add<clsPrintReport>("clsPrintReport", "PrintSJF", &clsPrintReport::PrintSJF);
  registry.add<clsPrintReport>("clsPrintReport", "PrintZSF", &clsPrintReport::PrintZSF);
  registry.add<clsPrintReport>("clsPrintReport", "PrintBZF", &clsPrintReport::PrintBZF);
  registry.add<clsPrintReport>("clsPrintReport", "PrintXkmc", &clsPrintReport::PrintXkmc);
  registry.add<clsPrintReport>("clsPrintReport", "PrintZttj", &clsPrintReport::PrintZttj);
  registry.add<clsPrintReport>("clsPrintReport", "PrintChart", &clsPrintReport::PrintChart);
}

}  // namespace tallowin::reports
