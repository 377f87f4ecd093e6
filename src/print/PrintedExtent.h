#pragma once

#include <optional>

#include "engine/Grid.h"
#include "engine/Sheet.h"

namespace tallowin::print {

// The part of an area that shows something on paper: from its top left
// corner to the last column with content, and down to the last row with
// content or a border in those columns (a frame drawn below the last filled
// row prints). A sheet's used range also counts cells whose format only
// unlocks them or sets a font, and rules drawn along whole rows; printing
// those would add blank pages. Nothing when the area holds no content.
std::optional<engine::Area> printedExtent(const engine::Sheet& sheet, const engine::Area& area);

}  // namespace tallowin::print
