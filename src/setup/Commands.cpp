#include "setup/Commands.h"

#include "setup/clsClearData.h"
#include "setup/clsInitialize.h"

namespace tallowin::setup {

void registerCommands(frame::Registry& registry) {
  registry.add<clsClearData>("clsClearData", "ClearData", &clsClearData::ClearData);
  registry.add<clsInitialize>("clsInitialize", "Initialize", &clsInitialize::Initialize);
}

}  // namespace tallowin::setup
