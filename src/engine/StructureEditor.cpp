#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {

void Workbook::insertRows(Sheet&, std::int32_t, std::int32_t) { throw EngineError(ErrorKind::BadArgument, "todo"); }
void Workbook::deleteRows(Sheet&, std::int32_t, std::int32_t) { throw EngineError(ErrorKind::BadArgument, "todo"); }
void Workbook::insertColumns(Sheet&, std::int32_t, std::int32_t) { throw EngineError(ErrorKind::BadArgument, "todo"); }
void Workbook::deleteColumns(Sheet&, std::int32_t, std::int32_t) { throw EngineError(ErrorKind::BadArgument, "todo"); }
void Workbook::insertCells(Sheet&, const Area&, ShiftDirection) { throw EngineError(ErrorKind::BadArgument, "todo"); }
void Workbook::deleteCells(Sheet&, const Area&, ShiftDirection) { throw EngineError(ErrorKind::BadArgument, "todo"); }
void Workbook::applyStructureEdit(const StructureEdit&) {}

}  // namespace tallowin::engine
