#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/FileDialog.h"
#include "host/Forms.h"
#include "host/Printer.h"
#include "host/Prompts.h"
#include "host/Range.h"
#include "host/Settings.h"
#include "host/Sound.h"
#include "host/Speech.h"
#include "host/Workbook.h"

namespace tallowin::host {

class Application;
class Chart;
class CommandBars;
class Shape;

// Reads and writes workbook files for Workbooks.Open and Workbook.Save; the
// files layer supplies it.
class WorkbookFiles {
 public:
  virtual ~WorkbookFiles() = default;
  // Fills `into` (a new, empty workbook) from the file; raises host::Error
  // with a clear text when the file cannot be read.
  virtual void read(const std::string& path, Workbook& into) = 0;
  virtual void write(Workbook& book, const std::string& path) = 0;
  // As read, for Workbooks.Open with ReadOnly: the file may also be one that
  // marks are imported from (.xls, .csv, .ods). Returns sentences for the
  // teacher about what the read could not keep (Workbook::openNotes).
  virtual std::vector<std::string> readReadOnly(const std::string& path, Workbook& into) {
    read(path, into);
    return {};
  }
};

// The platform services the host uses. Left empty, each is one that needs
// no window and does nothing visible (prompts answer their default button).
struct Services {
  std::shared_ptr<Prompts> prompts;
  std::shared_ptr<FileDialog> fileDialog;
  std::shared_ptr<Sound> sound;
  std::shared_ptr<host::Speech> speech;
  std::shared_ptr<Printer> printer;
  std::shared_ptr<WorkbookFiles> files;
  std::shared_ptr<host::Forms> forms;  // the modeless dialogs
};

class Workbooks {
 public:
  explicit Workbooks(Application& app) : app_(app) {}
  int Count() const;
  host::Workbook& operator()(int index) const;  // from 1
  host::Workbook& operator()(std::string_view name) const;
  // A new workbook with no sheets yet (the caller adds them).
  host::Workbook& Add(std::string name = {});
  // Opens a file through the files service; the workbook's Open event runs.
  host::Workbook& Open(const std::string& path, bool ReadOnly = false);
  void remove(host::Workbook& book);

 private:
  Application& app_;
  std::vector<std::unique_ptr<host::Workbook>> books_;
  friend class Application;
};

// Application.Selection: the selected cells, or the shape selected on the
// active sheet.
class Selection {
 public:
  explicit Selection(host::Range range) : range_(std::move(range)) {}
  explicit Selection(host::Shape& shape) : shape_(&shape) {}
  bool isRange() const { return range_.has_value(); }
  // Raises 438 when a shape is selected.
  const host::Range& range() const;
  // Raises 438 when cells are selected.
  host::Shape& shape() const;

 private:
  std::optional<host::Range> range_;
  host::Shape* shape_ = nullptr;
};

// Window.SelectedSheets: the sheets selected in the window, which is the
// active sheet (the host selects one sheet at a time).
class SelectedSheets {
 public:
  explicit SelectedSheets(Application& app) : app_(app) {}
  int Count() const { return 1; }
  void PrintOut(int Copies = 1, bool Collate = true, std::string_view JobTitle = {});

 private:
  Application& app_;
};

// Application.ActiveWindow: frozen panes and printing of the selected sheets.
class Window {
 public:
  explicit Window(Application& app) : app_(app) {}
  bool FreezePanes() const;
  // True freezes the rows above and the columns left of the selection's top
  // left cell of the active sheet; false removes the freeze.
  void FreezePanes(bool freeze);
  host::SelectedSheets SelectedSheets() { return host::SelectedSheets(app_); }

 private:
  Application& app_;
};

// What Range.Copy left for PasteSpecial.
struct Clipboard {
  Worksheet* sheet = nullptr;
  std::vector<engine::Area> areas;
};

// The running spreadsheet application.
class Application {
 public:
  explicit Application(Settings settings = Settings(), Services services = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const std::string& Caption() const { return caption_; }
  void Caption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Version() const { return settings_.hostVersion(); }
  bool ScreenUpdating() const { return screenUpdating_; }
  void ScreenUpdating(bool on) { screenUpdating_ = on; }

  // A macro running, from a menu entry, an event or the command line, for
  // as long as the object lives. When the outermost one ends the screen is
  // drawn again, whatever the macro left ScreenUpdating at, as the
  // spreadsheet does; a macro run inside another (an event raised by a
  // command) leaves it to the outer one.
  class MacroRun {
   public:
    explicit MacroRun(Application& app) : app_(app) { ++app_.macrosRunning_; }
    ~MacroRun() {
      if (--app_.macrosRunning_ == 0) app_.ScreenUpdating(true);
    }
    MacroRun(const MacroRun&) = delete;
    MacroRun& operator=(const MacroRun&) = delete;

   private:
    Application& app_;
  };
  bool EnableEvents() const { return enableEvents_; }
  void EnableEvents(bool on) { enableEvents_ = on; }
  // xlCopy while a copied range waits to be pasted, else 0 (False).
  int CutCopyMode() const { return clipboard_ ? xlCopy : 0; }
  // False (0) forgets what was copied.
  void CutCopyMode(int mode);
  // The worksheet function ISNUMBER: true for a number only (not for a text
  // that reads as one); for a range, of its first cell.
  bool IsNumber(const Variant& value) const { return value.isNumber(); }
  bool IsNumber(const host::Range& range) const { return range.Value().isNumber(); }
  double InchesToPoints(double inches) const { return inches * 72.0; }
  host::Speech& Speech() { return *services_.speech; }

  host::Workbooks& Workbooks() { return workbooks_; }
  // The workbook that holds the add-in's macros: the class workbook.
  host::Workbook& ThisWorkbook();
  void setThisWorkbook(host::Workbook* book) { thisWorkbook_ = book; }
  bool thisWorkbookIs(const host::Workbook& book) const { return thisWorkbook_ == &book; }
  // Raises 91 when no workbook is open.
  host::Workbook& ActiveWorkbook();
  void setActiveWorkbook(host::Workbook* book) { activeWorkbook_ = book; }
  bool hasActiveWorkbook() const { return activeWorkbook_ != nullptr; }
  host::Worksheet& ActiveSheet();
  host::Range ActiveCell();
  // Raises 91 when no chart is active.
  host::Chart& ActiveChart();
  void setActiveChart(host::Chart* chart) { activeChart_ = chart; }
  bool isActiveChart(const host::Chart& chart) const { return activeChart_ == &chart; }
  host::Window& ActiveWindow() { return window_; }
  host::Selection Selection();
  host::CommandBars& CommandBars();

  host::Range Cells() { return ActiveSheet().Cells(); }
  host::Range Cells(int row, int column) { return ActiveSheet().Cells(row, column); }
  host::Range Range(std::string_view address) { return ActiveSheet().Range(address); }
  host::Range Columns(int column) { return ActiveSheet().Columns(column); }
  host::Range Columns(std::string_view columns) { return ActiveSheet().Columns(columns); }
  host::Range Rows(int row) { return ActiveSheet().Rows(row); }

  // ---- services and settings ----
  Prompts& prompts() { return *services_.prompts; }
  FileDialog& fileDialog() { return *services_.fileDialog; }
  Sound& sound() { return *services_.sound; }
  Printer& printer() { return *services_.printer; }
  host::Forms& forms() { return *services_.forms; }
  WorkbookFiles* files() { return services_.files.get(); }
  const Settings& settings() const { return settings_; }
  bool isVersion2000() const { return Version() == "9.0"; }

  const std::optional<Clipboard>& clipboard() const { return clipboard_; }
  void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

 private:
  Settings settings_;
  Services services_;
  std::string caption_ = "Microsoft Excel";
  bool screenUpdating_ = true;
  int macrosRunning_ = 0;  // MacroRun objects alive
  bool enableEvents_ = true;
  host::Workbooks workbooks_{*this};
  host::Workbook* thisWorkbook_ = nullptr;
  host::Workbook* activeWorkbook_ = nullptr;
  host::Chart* activeChart_ = nullptr;
  host::Window window_{*this};
  std::optional<Clipboard> clipboard_;
  std::unique_ptr<host::CommandBars> commandBars_;
};

// The running application, as a command attaches to it; raises 429 when
// none is running.
Application& attach();

// Makes an application the running one for its lifetime (a test, the
// command line, the desktop window).
class RunningApplication {
 public:
  explicit RunningApplication(Application& app);
  ~RunningApplication();
  RunningApplication(const RunningApplication&) = delete;
  RunningApplication& operator=(const RunningApplication&) = delete;

 private:
  Application* previous_;
};

// The prompt boxes as the add-in calls them.
int MsgBox(const std::string& prompt, int flags = 0, const std::optional<std::string>& title = std::nullopt);
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& defaultText = {});

}  // namespace tallowin::host
