#include "workbook/AddIn.h"

#include "setup/Commands.h"
#include "testlist/Commands.h"

namespace tallowin::workbook {

const frame::Registry& addIn() {
  static const frame::Registry registry = [] {
    frame::Registry r;
    setup::registerCommands(r);
    testlist::registerCommands(r);
    return r;
  }();
  return registry;
}

}  // namespace tallowin::workbook
