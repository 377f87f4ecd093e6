#pragma once

// Template members of Evaluator that need the full Sheet type.
#include "engine/Sheet.h"

namespace tallowin::engine {

template <class F>
void Evaluator::forEachValue(const Reference& ref, F&& f) {
  if (ref.spansSheets()) [[unlikely]] {
    for (SheetId one : sheetsOf(ref)) forEachValue(Reference{one, ref.area}, f);
    return;
  }
  Sheet* sheet = sheetFor(ref.sheet);
  if (!sheet) return;
  sheet->storeForResults().forEach(ref.area, [&](CellPos pos, Cell& cell) {
    if (cell.formula) {
      const Value& value = cellValue(ref.sheet, pos, cell);
      if (!value.isEmpty()) f(pos, value);
    } else if (!cell.value.isEmpty()) {
      f(pos, cell.value);
    }
  });
}

}  // namespace tallowin::engine
