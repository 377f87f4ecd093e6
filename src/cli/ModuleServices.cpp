#include "cli/ModuleServices.h"

#include <utility>

#include "cli/Modules.h"
#include "host/Error.h"

namespace tallowin::cli {

void ModulePrinter::print(const host::PrintJob& job) {
  if (!printer_) {
    const print::PrintModule& module = printModule();
    if (destination_.file)
      printer_ = module.fileWriter(*destination_.file);
    else
      printer_ = module.targetPrinter(destination_.target, workbookFolder_);
  }
  printer_->print(job);
}

std::vector<print::PrintedOutput> ModulePrinter::finish() {
  return printer_ ? printer_->finish() : std::vector<print::PrintedOutput>{};
}

const host::SoundModule::Services* ModuleSound::services() {
  if (!tried_) {
    tried_ = true;
    try {
      const host::SoundModule& module = soundModule();
      services_ = module.make();
      module_ = &module;
    } catch (const host::Error& e) {
      warning_ = std::string(e.what()) + "本次不播放按键声音，也不读出姓名。";
    }
  }
  return module_ ? &services_ : nullptr;
}

void ModuleSound::play(const std::string& path) {
  if (const host::SoundModule::Services* loaded = services()) loaded->sound->play(path);
}

// Nothing plays before the first sound, so there is nothing to stop.
void ModuleSound::stop() {
  if (module_) services_.sound->stop();
}

void ModuleSound::Speak(const std::string& text) {
  if (const host::SoundModule::Services* loaded = services()) loaded->speech->Speak(text);
}

bool ModuleSound::waitIdle(std::chrono::milliseconds timeout) const {
  return !module_ || module_->waitIdle(*services_.sound, timeout);
}

std::optional<std::string> ModuleSound::takeWarning() { return std::exchange(warning_, std::nullopt); }

}  // namespace tallowin::cli
