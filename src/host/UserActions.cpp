#include "host/UserActions.h"

#include "host/Application.h"
#include "host/Error.h"
#include "host/TypedEntry.h"
#include "host/Validation.h"
#include "host/Workbook.h"

namespace tallowin::host {
namespace {

// The host's box for a value a validation rule does not accept; true when
// the entry is kept.
bool keepDespiteRule(Prompts& prompts, const ValidationFailure& failure) {
  switch (failure.alertStyle) {
    case xlValidAlertWarning:
      return prompts.MsgBox(failure.message + "\n\n是否继续？", vbYesNoCancel + vbExclamation, failure.title) == vbYes;
    case xlValidAlertInformation:
      return prompts.MsgBox(failure.message, vbOKCancel + vbInformation, failure.title) == vbOK;
    default: prompts.MsgBox(failure.message, vbRetryCancel + vbCritical, failure.title); return false;
  }
}

}  // namespace

TypedResult UserActions::typeIn(Worksheet& sheet, engine::CellPos pos, std::string_view text,
                                engine::Notation notation) {
  const Range cell(sheet, engine::Area::cell(pos));
  select(sheet, cell);
  sheet.checkCellsWritable(cell.areas());

  const bool formula = text.size() > 1 && text.front() == '=';
  if (formula) {
    if (notation == engine::Notation::R1C1)
      cell.FormulaR1C1(text);
    else
      cell.Formula(text);
  } else {
    const Variant value = readTypedValue(text);
    if (auto failure = sheet.validations().check(pos, value); failure && !keepDespiteRule(app_.prompts(), *failure))
      return TypedResult::Declined;
    cell.StoreValue(value);
  }
  if (WorkbookEvents* events = sheet.Parent().events()) events->SheetChange(sheet, cell);
  return TypedResult::Stored;
}

void UserActions::select(Worksheet& sheet, const Range& cells) {
  if (!sheet.isActive()) sheet.Activate();
  cells.Select();
}

void UserActions::select(Worksheet& sheet, std::vector<engine::Area> areas, engine::CellPos active) {
  if (!sheet.isActive()) sheet.Activate();
  sheet.setSelection(std::move(areas), active);
}

void UserActions::clearContents(Worksheet& sheet, const Range& cells) {
  if (!sheet.isActive()) sheet.Activate();
  cells.ClearContents();
  if (WorkbookEvents* events = sheet.Parent().events()) events->SheetChange(sheet, cells);
}

void UserActions::renameSheet(Worksheet& sheet, std::string_view newName) {
  const std::string oldName = sheet.Name();
  sheet.Name(newName);
  if (WorkbookEvents* events = sheet.Parent().events()) events->SheetRenamed(sheet, oldName);
}

void UserActions::deleteSheet(Worksheet& sheet) {
  Workbook& book = sheet.Parent();
  const std::string name = sheet.Name();
  book.deleteSheet(sheet);
  if (WorkbookEvents* events = book.events()) events->SheetDeleted(name);
}

}  // namespace tallowin::host
