#include "host/UserActions.h"

#include <algorithm>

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
    cell.StoreValue(value);  // the write raises the change event, as every write does
  }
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
  cells.ClearContents();  // raises the change event, as every write of contents does
}

Range UserActions::pasteTarget(Worksheet& sheet) const {
  const std::optional<Clipboard>& clip = app_.clipboard();
  if (!clip || !clip->sheet) throw Error(kRefused, "没有可粘贴的内容：请先复制单元格");
  const engine::Area source = clip->areas.front();
  const engine::CellPos to = sheet.view().activeCell;
  // Cut off at the grid's edge: PasteSpecial then refuses what does not fit.
  const auto bottom =
      static_cast<std::int32_t>(std::min<std::int64_t>(to.row + source.rowCount() - 1, engine::kMaxRows));
  const auto right =
      static_cast<std::int32_t>(std::min<std::int64_t>(to.col + source.colCount() - 1, engine::kMaxCols));
  return Range(sheet, engine::Area{to.row, to.col, bottom, right});
}

void UserActions::paste(Worksheet& sheet) {
  if (!sheet.isActive()) sheet.Activate();
  const Range target = pasteTarget(sheet);
  target.PasteSpecial({.Paste = xlPasteAll});  // raises the change event
  sheet.setSelection(std::vector<engine::Area>(target.areas().begin(), target.areas().end()), target.topLeft());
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
