#include "frame/Commands.h"

#include "frame/clsAddMenuBar.h"
#include "frame/clsTallowin.h"

namespace tallowin::frame {

void registerCommands(Registry& registry) {
  registry.add<clsTallowin>("clsTallowin", "Begin", &clsTallowin::Begin);
  registry.add<clsAddMenuBar>("clsAddMenuBar", "myMenuBar", &clsAddMenuBar::myMenuBar);
  registry.add<clsAddMenuBar>("clsAddMenuBar", "DeleteMenuBar", &clsAddMenuBar::DeleteMenuBar);
}

}  // namespace tallowin::frame
