#include "reports/Commands.h"

namespace tallowin::reports {

void registerCommands(frame::Registry& registry) {
  (void)registry;
}

}  // namespace tallowin::reports
