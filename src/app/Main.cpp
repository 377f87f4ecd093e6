// The tallowin-app window.
#include "app/AppMain.h"
#include "host/ProcessSetup.h"
#include "print/LeakSuppressions.h"

TALLOWIN_PRINT_LEAK_SUPPRESSIONS()

int main(int argc, char** argv) {
  const tallowin::host::ProcessSetup process;
  return tallowin::app::runApp(argc, argv);
}
