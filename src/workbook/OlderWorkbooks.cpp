#include "workbook/OlderWorkbooks.h"

#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "workbook/SheetBuilders.h"

namespace tallowin::workbook {

void addMissingControls(host::Workbook& book) {
  host::Worksheet& settings = layout::settings(book);
  if (settings.Shapes().find(layout::kOneKeyButton)) return;
  const bool saved = book.Saved();
  // The host refuses a new shape while drawing objects are protected.
  const bool wasProtected = settings.ProtectDrawingObjects();
  if (wasProtected) layout::unprotectSettings(book);
  placeOneKeyButton(settings);
  if (wasProtected) layout::protectSettings(book);
  book.Saved(saved);
}

}  // namespace tallowin::workbook
