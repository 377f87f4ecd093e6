// The tallowin-app window.
#include "app/AppMain.h"
#include "print/LeakSuppressions.h"

TALLOWIN_PRINT_LEAK_SUPPRESSIONS()

int main(int argc, char** argv) { return tallowin::app::runApp(argc, argv); }
