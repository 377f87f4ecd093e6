#pragma once

#include <string_view>

#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/Workbook.h"
#include "host/Variant.h"

namespace tallowin::host {

// How the host reads a text written into a cell through Value, as a typed
// entry: "=..." is a formula, "'..." a text kept as it is, "150" or "50%" a
// number, "TRUE" a boolean, "#N/A" an error, "" an empty cell, anything else
// a text.
Variant readTypedValue(std::string_view text);

// The tree of a formula text given to Value: A1 notation, or R1C1 when the
// text reads only that way (its R1C1 references would otherwise be names
// nobody defined, as in "=R3C3" or "=SUM(R3C:R999C)"). Raises 1004 with the
// reason when it reads neither way. `sheet` is the sheet the formula is
// computed on, whose own names count as defined.
engine::ExprPtr parseValueFormula(const engine::Workbook& book, std::string_view text, engine::CellPos origin,
                                  engine::SheetId sheet);

}  // namespace tallowin::host
