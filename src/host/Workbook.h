#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Workbook.h"
#include "host/Events.h"
#include "host/Worksheet.h"

namespace tallowin::host {

class Application;
class Workbook;

// Workbook.Worksheets and Workbook.Sheets: the sheets in tab order, found by
// name (the spreadsheet's caseless match) or by number from 1.
class Sheets {
 public:
  explicit Sheets(Workbook& book) : book_(book) {}
  int Count() const;
  host::Worksheet& operator()(std::string_view name) const;  // raises 9 when there is none
  host::Worksheet& operator()(int index) const;              // from 1; raises 9 out of range
  host::Worksheet* find(std::string_view name) const;
  // Adds a sheet after the last one (a name is given when none is).
  host::Worksheet& Add(std::optional<std::string> name = std::nullopt);

 private:
  Workbook& book_;
};

// The named arguments of Names.Add.
struct NameOptions {
  std::string Name;
  std::optional<std::string> RefersTo;      // A1, seen from the active cell
  std::optional<std::string> RefersToR1C1;  // R1C1
};

class Names {
 public:
  explicit Names(Workbook& book) : book_(book) {}
  // Defines or replaces a name; raises 1004 for a name or formula the host refuses.
  void Add(const NameOptions& options);
  int Count() const;
  // "=..." of a name's formula in R1C1, or nullopt when there is no such name.
  std::optional<std::string> RefersToR1C1(std::string_view name) const;
  std::optional<std::string> RefersTo(std::string_view name) const;
  void Delete(std::string_view name);

 private:
  Workbook& book_;
};

// A workbook open in the host: the engine's workbook with the host's sheets,
// its events and its state of saving.
class Workbook {
 public:
  Workbook(host::Application& app, std::string name);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  host::Application& Application() const { return app_; }
  const std::string& Name() const { return name_; }
  const std::string& FullName() const { return path_.empty() ? name_ : path_; }
  const std::string& path() const { return path_; }
  void setPath(std::string path);

  host::Sheets& Worksheets() { return sheets_; }
  host::Worksheet& Worksheets(std::string_view name) { return sheets_(name); }
  host::Worksheet& Worksheets(int index) { return sheets_(index); }
  host::Sheets& Sheets() { return sheets_; }
  host::Worksheet& Sheets(std::string_view name) { return sheets_(name); }
  host::Worksheet& Sheets(int index) { return sheets_(index); }
  host::Names& Names() { return names_; }

  bool Saved() const { return saved_; }
  void Saved(bool saved) { saved_ = saved; }
  // Raises the closing event (which may cancel), saves when asked to, and
  // closes. Without SaveChanges and with unsaved changes the host asks.
  void Close(std::optional<bool> SaveChanges = std::nullopt);
  void Save();
  void Activate();
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // What opening the file could not keep, as sentences for the teacher
  // (formula cells of an .xls file read as empty, …).
  const std::vector<std::string>& openNotes() const { return openNotes_; }
  void setOpenNotes(std::vector<std::string> notes) { openNotes_ = std::move(notes); }

  host::Worksheet& activeSheet();
  void setActiveSheet(host::Worksheet& sheet);

  // ---- for the host's own parts ----
  engine::Workbook& engine() { return engine_; }
  const engine::Workbook& engine() const { return engine_; }
  host::Worksheet& addSheet(std::string_view name);
  host::Worksheet& sheetFor(const engine::Sheet& sheet);
  const std::vector<std::unique_ptr<host::Worksheet>>& sheetList() const { return sheetList_; }
  void deleteSheet(host::Worksheet& sheet);
  void changed() { saved_ = false; }
  void setEvents(std::shared_ptr<WorkbookEvents> events) { events_ = std::move(events); }
  // The workbook's macros, or nullptr while events are off or none are set.
  WorkbookEvents* events() const;

 private:
  host::Application& app_;
  std::string name_;
  std::string path_;
  engine::Workbook engine_;
  std::vector<std::unique_ptr<host::Worksheet>> sheetList_;  // same order as the engine's tabs
  host::Sheets sheets_{*this};
  host::Names names_{*this};
  host::Worksheet* active_ = nullptr;
  bool saved_ = true;
  bool readOnly_ = false;
  std::vector<std::string> openNotes_;
  std::shared_ptr<WorkbookEvents> events_;
};

}  // namespace tallowin::host
