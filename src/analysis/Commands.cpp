#include "analysis/Commands.h"

#include "analysis/clsChangeData.h"
#include "analysis/clsChartK.h"
#include "analysis/clsWholeAnalyse.h"
#include "analysis/clsZXAnalyse.h"

namespace tallowin::analysis {

void registerCommands(frame::Registry& registry) {
  registry.add<clsWholeAnalyse>("clsWholeAnalyse", "WholeAnalyse", &clsWholeAnalyse::WholeAnalyse);
  registry.add<clsChartK>("clsChartK", "ChartK", &clsChartK::ChartK);
  registry.add<clsChangeData>("clsChangeData", "ChangeData", &clsChangeData::ChangeData);
  registry.add<clsZXAnalyse>("clsZXAnalyse", "ZXAnalyse", &clsZXAnalyse::ZXAnalyse);
}

}  // namespace tallowin::analysis
