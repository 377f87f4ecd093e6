#include "host/Protection.h"

namespace tallowin::host {

bool ProtectOptions::hasAllowOptions() const {
  return AllowFormattingCells || AllowFormattingColumns || AllowFormattingRows || AllowInsertingColumns ||
         AllowInsertingRows || AllowInsertingHyperlinks || AllowDeletingColumns || AllowDeletingRows || AllowSorting ||
         AllowFiltering || AllowUsingPivotTables;
}

SheetProtection SheetProtection::from(const ProtectOptions& o) {
  SheetProtection p;
  p.drawingObjects = o.DrawingObjects.value_or(true);
  p.contents = o.Contents.value_or(true);
  p.scenarios = o.Scenarios.value_or(true);
  p.userInterfaceOnly = o.UserInterfaceOnly.value_or(false);
  p.allowFormattingCells = o.AllowFormattingCells.value_or(false);
  p.allowFormattingColumns = o.AllowFormattingColumns.value_or(false);
  p.allowFormattingRows = o.AllowFormattingRows.value_or(false);
  p.allowInsertingColumns = o.AllowInsertingColumns.value_or(false);
  p.allowInsertingRows = o.AllowInsertingRows.value_or(false);
  p.allowInsertingHyperlinks = o.AllowInsertingHyperlinks.value_or(false);
  p.allowDeletingColumns = o.AllowDeletingColumns.value_or(false);
  p.allowDeletingRows = o.AllowDeletingRows.value_or(false);
  p.allowSorting = o.AllowSorting.value_or(false);
  p.allowFiltering = o.AllowFiltering.value_or(false);
  p.allowUsingPivotTables = o.AllowUsingPivotTables.value_or(false);
  if (o.Password && !o.Password->empty()) p.password = PasswordHash::make(*o.Password);
  return p;
}

}  // namespace tallowin::host
