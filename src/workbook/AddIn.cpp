#include "workbook/AddIn.h"

#include "analysis/Commands.h"
#include "entry/Commands.h"
#include "frame/Commands.h"
#include "reports/Commands.h"
#include "scores/Commands.h"
#include "setup/Commands.h"
#include "testlist/Commands.h"

namespace tallowin::workbook {

const frame::Registry& addIn() {
  static const frame::Registry registry = [] {
    frame::Registry r;
    frame::registerCommands(r);
    setup::registerCommands(r);
    testlist::registerCommands(r);
    scores::registerCommands(r);
    analysis::registerCommands(r);
    entry::registerCommands(r);
    reports::registerCommands(r);
    return r;
  }();
  return registry;
}

}  // namespace tallowin::workbook
