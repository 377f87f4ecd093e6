#include "engine/StructureEdit.h"

namespace tallowin::engine {

std::optional<CellPos> StructureEdit::moveCell(CellPos pos) const { return pos; }
std::optional<Area> StructureEdit::adjustArea(const Area& named) const { return named; }

}  // namespace tallowin::engine
