#pragma once

#include "host/SoundModule.h"
#include "print/PrintModule.h"

namespace tallowin::cli {

// The program's print and sound modules. The tallowin command loads each as
// a plug-in the first time it is asked for (PlugInModules.cpp, the library
// tallowin_cli_plugins), so a command that neither prints nor plays starts
// without their libraries; a test program links the libraries in instead
// (LinkedModules.cpp, tallowin_cli_linked). A program links one of the two.
// Raise host::Error when the module cannot be loaded.
const print::PrintModule& printModule();
const host::SoundModule& soundModule();

}  // namespace tallowin::cli
