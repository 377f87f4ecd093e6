#include "testlist/Commands.h"

#include "testlist/clsAddTest.h"
#include "testlist/clsDelStu.h"

namespace tallowin::testlist {

void registerCommands(frame::Registry& registry) {
  registry.add<clsAddTest>("clsAddTest", "AddTest", &clsAddTest::AddTest);
  registry.add<clsAddTest>("clsAddTest", "AddTestOK", &clsAddTest::AddTestOK);
  registry.add<clsAddTest>("clsAddTest", "DelTest", &clsAddTest::DelTest);
  registry.add<clsDelStu>("clsDelStu", "DelStu", &clsDelStu::DelStu);
}

}  // namespace tallowin::testlist
