#include "analysis/Commands.h"

namespace tallowin::analysis {

void registerCommands(frame::Registry& registry) { (void)registry; }

}  // namespace tallowin::analysis
