#include "app/CellContent.h"

#include "engine/NumberText.h"
#include "print/CellText.h"

namespace tallowin::app {

std::string editText(const host::Worksheet& sheet, engine::CellPos pos) {
  const engine::Sheet& cells = sheet.engine();
  if (auto formula = cells.formulaText(pos, engine::Notation::A1)) return *formula;
  const engine::Value value = cells.value(pos);
  if (value.isNumber()) return engine::numberToText(value.asNumber());
  return print::cellText(value, "General");
}

std::string cellAddress(engine::CellPos pos) { return engine::columnName(pos.col) + std::to_string(pos.row); }

}  // namespace tallowin::app
