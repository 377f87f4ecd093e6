#include "scores/Commands.h"

namespace tallowin::scores {

void registerCommands(frame::Registry& registry) { (void)registry; }

}  // namespace tallowin::scores
