#pragma once

#include <string>

namespace tallowin::host {

class Worksheet;
class Range;

// What a workbook's macros respond to. The prepared class workbook installs
// an implementation; every event runs on the one thread, inside the host
// call that caused it (a Select in a command raises SheetSelectionChange
// before Select returns).
class WorkbookEvents {
 public:
  virtual ~WorkbookEvents() = default;
  virtual void Open() {}
  // Setting `cancel` keeps the workbook open.
  virtual void BeforeClose(bool& cancel) { (void)cancel; }
  virtual void SheetSelectionChange(Worksheet& sheet, const Range& target) {
    (void)sheet;
    (void)target;
  }
  // Cells whose contents were written, by the user or by code: a value or
  // formula stored, cells cleared, pasted, filled down, sorted, inserted or
  // deleted. Raised once per range written, with that range as the target,
  // after the write. Formats, row heights, hiding and a control writing its
  // linked cell raise nothing, as in the spreadsheet.
  virtual void SheetChange(Worksheet& sheet, const Range& target) {
    (void)sheet;
    (void)target;
  }
  virtual void SheetRenamed(Worksheet& sheet, const std::string& oldName) {
    (void)sheet;
    (void)oldName;
  }
  virtual void SheetDeleted(const std::string& name) { (void)name; }
  // A control embedded in a sheet was clicked or changed its value.
  virtual void ControlClicked(Worksheet& sheet, const std::string& control) {
    (void)sheet;
    (void)control;
  }
  virtual void ControlChanged(Worksheet& sheet, const std::string& control) {
    (void)sheet;
    (void)control;
  }
};

}  // namespace tallowin::host
