#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Host.h"
#include "print/RunPrinter.h"

namespace tallowin::files {
class WorkbookFileService;
}
namespace tallowin::cli {
class ModuleSound;
}

namespace tallowin::app {

class WindowPrinter;

// A file the window cannot work on (not a class workbook, a bad name): the
// text is for the teacher.
class RefusedFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The window's run of the host: one application with the window's prompts,
// the files service and the printer of the settings, and at most one class
// workbook open in it, as the host opens it (its macros installed, start-up
// run), and the sound module for key sounds and names.
class AppSession {
 public:
  // `forms`: the window's views of the dialogs, `fileDialog` its file
  // chooser; without them the host's hidden forms and a chooser that cancels.
  explicit AppSession(std::shared_ptr<host::Prompts> prompts, std::shared_ptr<host::Forms> forms = nullptr,
                      std::shared_ptr<host::FileDialog> fileDialog = nullptr);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  host::Application& app() { return *app_; }
  // The printer of the application's services: the window tells it how to
  // ask where printing goes.
  WindowPrinter& printer() { return *printer_; }
  // The class workbook, or nullptr when none is open (also after a command
  // closed it).
  host::Workbook* book();
  // How many workbooks this session has opened or made: a view that reads a
  // workbook's sheets knows by it that the workbook is another one now.
  int openings() const { return openings_; }

  // Asked when a workbook being opened has a recovery copy (it was not
  // closed cleanly): true opens the copy instead, as unsaved changes of the
  // workbook; false removes the copy.
  using RecoveryChoice = std::function<bool(const std::string& workbookPath)>;

  // Opens a class workbook file and runs its opening macro. The workbook's
  // lock is taken first and held until it is closed, as the command line
  // holds it, so a second window or LibreOffice does not change it
  // meanwhile. Raises files::FileError for a file that cannot be read or
  // that another program has open, and RefusedFile for one that is not a
  // class workbook. Any workbook open before is closed first, without saving.
  host::Workbook& open(const std::string& path, const RecoveryChoice& useRecovery = {});
  // Makes a new class workbook at `path`, as `tallowin new` does, saves it
  // and opens it; the lock is taken before anything is written.
  host::Workbook& create(const std::string& path);
  // The safe save: a new file renamed over the old, the previous version
  // kept as the backup; the recovery copy then goes. Raises files::FileError.
  void save();
  // Saves the workbook as another file, which it goes by from then on (and
  // whose lock it holds).
  void saveAs(const std::string& path);
  // Writes the recovery copy of the workbook when it has unsaved changes.
  // Raises files::FileError.
  void writeRecoveryCopy();
  // Closes the workbook without saving; its closing macro runs, its lock is
  // let go and its recovery copy removed.
  void close();
  // Completes what was printed since the last call: one line per PDF file
  // written or job sent, for the status bar. Raises host::Error.
  std::vector<std::string> finishPrinting();
  // Why key sounds and names are silent, the first time it is asked after
  // the sound module failed to load; nothing otherwise.
  std::optional<std::string> takeSoundWarning();

 private:
  // open() once the workbook's lock is held; lets it go on a failure.
  host::Workbook& openLocked(const std::string& path, const RecoveryChoice& useRecovery);

  std::shared_ptr<files::WorkbookFileService> files_;
  std::shared_ptr<WindowPrinter> printer_;
  std::shared_ptr<cli::ModuleSound> sound_;
  std::unique_ptr<host::Application> app_;
  std::unique_ptr<host::RunningApplication> running_;
  host::Workbook* book_ = nullptr;
  std::string lockedPath_;  // the file whose lock is held, empty when none
  int openings_ = 0;
};

}  // namespace tallowin::app
