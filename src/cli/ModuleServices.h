#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/PrintTarget.h"
#include "host/Sound.h"
#include "host/SoundModule.h"
#include "host/Speech.h"
#include "print/RunPrinter.h"

namespace tallowin::cli {

// Where a run's printing goes, as the command line and the settings say.
struct PrintDestination {
  std::optional<std::filesystem::path> file;  // tallowin print --out: this one PDF file
  host::PrintTarget target;                   // otherwise: --print-to's, else the settings' target
};

// The run's printer, made by the print module at the first job: a command
// that prints nothing never loads cairo, pango and CUPS. The workbook's
// folder may be told until then. A module that cannot be loaded fails the
// job with the loader's host error, as a printer that cannot print does.
class ModulePrinter final : public print::RunPrinter {
 public:
  explicit ModulePrinter(PrintDestination destination) : destination_(std::move(destination)) {}

  void setWorkbookFolder(const std::filesystem::path& folder) { workbookFolder_ = folder; }

  void print(const host::PrintJob& job) override;
  std::vector<print::PrintedOutput> finish() override;

 private:
  PrintDestination destination_;
  std::filesystem::path workbookFolder_ = ".";
  std::unique_ptr<print::RunPrinter> printer_;
};

// The run's key sounds and speech, made by the sound module when the first
// sound is played or the first text spoken: a command that does neither
// never loads the sound server's libraries. Sound is a courtesy, not a step
// of a command: when the module cannot be loaded the run stays silent, and
// the reason is kept for the front end to tell once.
class ModuleSound final : public host::Sound, public host::Speech {
 public:
  void play(const std::string& path) override;
  void stop() override;
  void Speak(const std::string& text) override;

  // Waits until what plays has ended, at most `timeout`; true when quiet.
  bool waitIdle(std::chrono::milliseconds timeout) const;
  // Why the run is silent, the first time it is asked after the module
  // failed to load; nothing otherwise.
  std::optional<std::string> takeWarning();

 private:
  const host::SoundModule::Services* services();

  bool tried_ = false;
  const host::SoundModule* module_ = nullptr;
  host::SoundModule::Services services_;
  std::optional<std::string> warning_;
};

}  // namespace tallowin::cli
