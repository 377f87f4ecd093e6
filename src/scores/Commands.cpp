#include "scores/Commands.h"

#include "scores/clsCalculate.h"
#include "scores/clsChkScore.h"
#include "scores/clsOneKey.h"
#include "scores/clsOrder.h"

namespace tallowin::scores {

void registerCommands(frame::Registry& registry) {
  registry.add<clsChkScore>("clsChkScore", "ChkScore", &clsChkScore::ChkScore);
  registry.add<clsCalculate>("clsCalculate", "ZSF", &clsCalculate::ZSF);
  registry.add<clsCalculate>("clsCalculate", "BZF", &clsCalculate::BZF);
  registry.add<clsOrder>("clsOrder", "Order", &clsOrder::Order);
  registry.add<clsOneKey>("clsOneKey", "OneKey", &clsOneKey::OneKey);
}

}  // namespace tallowin::scores
