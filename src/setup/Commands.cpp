#include "setup/Commands.h"

namespace tallowin::setup {

void registerCommands(frame::Registry& registry) { (void)registry; }

}  // namespace tallowin::setup
