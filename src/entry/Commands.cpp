#include "entry/Commands.h"

namespace tallowin::entry {

void registerCommands(frame::Registry& registry) {
  (void)registry;
}

}  // namespace tallowin::entry
