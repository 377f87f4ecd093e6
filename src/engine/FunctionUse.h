#pragma once

#include <string>
#include <vector>

namespace tallowin::engine {

class Workbook;

// The functions the workbook's formulas call (in cells and in names) that
// the engine lacks, by name without the "_xlfn." a file gives newer ones,
// sorted and each once: what `inspect` tells of a workbook made elsewhere.
std::vector<std::string> functionsLacking(const Workbook& book);

}  // namespace tallowin::engine
