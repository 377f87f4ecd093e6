// The modules of the tallowin command: plug-ins beside it, loaded on first
// use and kept to the end of the process.
#include "cli/Modules.h"
#include "host/PlugIn.h"

namespace tallowin::cli {

const print::PrintModule& printModule() {
  // A failed load is not kept: the next job tries again and says why again.
  static const print::PrintModule& module =
      host::loadModule<print::PrintModule>(print::kPrintModuleFile, print::kPrintModuleEntry, "打印组件");
  return module;
}

const host::SoundModule& soundModule() {
  static const host::SoundModule& module =
      host::loadModule<host::SoundModule>(host::kSoundModuleFile, host::kSoundModuleEntry, "声音组件");
  return module;
}

}  // namespace tallowin::cli
