#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CliPrompts.h"
#include "host/Host.h"

namespace tallowin::files {
class WorkbookFileService;
enum class ReadFor;
}  // namespace tallowin::files

namespace tallowin::cli {

class ModulePrinter;
class ModuleSound;

struct SessionOptions {
  std::vector<std::string> answers;
  std::optional<std::string> hostVersion;        // "9.0" for the 2000 host
  bool interactive = false;                      // someone at the terminal answers boxes the answers don't cover
  std::shared_ptr<host::FileDialog> fileDialog;  // the file-open dialog; none: always cancelled
  std::optional<std::string> printTo;            // --print-to: a folder or a printer; none: the settings' print target
  std::optional<std::string> printFile;          // one PDF file that printing goes to (tallowin print --out)
};

// --print-to as given, checked: raises UsageError when it names neither a
// folder nor a printer ("", "printer:", "pdf:"), which would otherwise print
// into a folder called "printer:".
std::optional<std::string> printToOption(const Arguments& args);

// One run of the command: a host application with the terminal's prompts,
// and the class workbook opened as the host opens it.
class Session {
 public:
  Session(const SessionOptions& options, std::ostream& out, std::istream& in);
  ~Session();

  host::Application& app() { return *app_; }
  CliPrompts& prompts() { return *prompts_; }

  // Opens a class workbook file; with `runMacros`, its macros are installed
  // and its opening macro runs. Raises files::FileError for a file that
  // cannot be read and UsageError for a workbook that is not a class workbook.
  host::Workbook& open(const std::string& path, bool runMacros);
  // Opens any workbook file only to read it (a teacher looks at the office's
  // file before importing it): no macros run, and it need not be a class
  // workbook. Raises files::FileError for a file that cannot be read.
  host::Workbook& openToRead(const std::string& path);
  // Opens a class workbook to change it and save it, with its macros: its
  // lock is taken first (lockForChange).
  host::Workbook& openToChange(const std::string& path);
  // Takes the lock of the workbook at `path` until it is closed (or the
  // session ends), waiting a few seconds, with a line on the output, while
  // another program has it open; raises files::FileError when that program
  // keeps it, or when the workbook cannot be saved (read-only, not a file).
  void lockForChange(const std::string& path);
  // A new class workbook, to be saved as `path`.
  host::Workbook& create(const std::string& path);
  // Saves through the safe saving: a new file renamed over the old, the
  // previous version kept as the backup.
  void save(host::Workbook& book);
  // Saves (or not), then closes the workbook: its closing macro runs, and
  // its lock is let go.
  void close(host::Workbook& book, bool save);
  // Completes what the run printed and tells the teacher on `out`, a line
  // per PDF written or job sent; raises host::Error when a file could not
  // be written.
  void finishPrinting(std::ostream& out);
  // Lets what the sound plays end, at most `timeout` (the last key of the
  // voice keyboard is heard before the program ends).
  void letSoundsEnd(std::chrono::milliseconds timeout) const;
  // Why the run is silent, once, when the sound could not be started.
  std::optional<std::string> takeSoundWarning();

 private:
  host::Workbook& openBook(const std::string& path, files::ReadFor purpose);

  std::ostream& out_;
  std::unique_ptr<CliPrompts> promptsOwner_;
  CliPrompts* prompts_;
  std::shared_ptr<files::WorkbookFileService> files_;
  std::shared_ptr<ModulePrinter> printer_;
  std::shared_ptr<ModuleSound> sound_;  // none when TALLOWIN_SOUND=off
  std::unique_ptr<host::Application> app_;
  std::unique_ptr<host::RunningApplication> running_;
};

}  // namespace tallowin::cli
