// The modules of a program that links the print and sound libraries in, as
// the tests do: no plug-in is loaded.
#include "cli/Modules.h"

namespace tallowin::cli {

const print::PrintModule& printModule() { return *tallowin_print_module(); }
const host::SoundModule& soundModule() { return *tallowin_sound_module(); }

}  // namespace tallowin::cli
