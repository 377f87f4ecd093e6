#pragma once

#include <string>
#include <string_view>

#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/Workbook.h"

namespace tallowin::files::xlsx {

// A formula as the file keeps it: A1 text without the "=", seen from
// `origin`, with the prefix that the file format gives functions newer than
// its first version ("_xlfn.RANK.EQ").
std::string formulaForFile(const engine::Workbook& book, const engine::Expr& tree, engine::CellPos origin);

// Formula text from a file made ready for the engine's parser: the
// "_xlfn." and "_xlws." prefixes taken off the names of functions the
// engine has (never inside texts or quoted sheet names). A function it
// lacks keeps its prefix, so the formula is written back as it came.
// LibreOffice's union operator "~" becomes the spreadsheet's comma.
std::string formulaFromFile(std::string_view text);

// True when the file format writes this function (upper case) with "_xlfn.".
bool needsFunctionPrefix(std::string_view upperName);

}  // namespace tallowin::files::xlsx
