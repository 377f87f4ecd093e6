#include "testlist/Commands.h"

namespace tallowin::testlist {

void registerCommands(frame::Registry& registry) { (void)registry; }

}  // namespace tallowin::testlist
