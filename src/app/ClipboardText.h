#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"
#include "host/Host.h"

namespace tallowin::app {

// Cells on the system clipboard as other spreadsheet programs put them
// there: one line per row, a tab between cells, each cell as it is shown
// (its number format applied); a cell holding a tab, a line end or a
// double quote is quoted, with its quotes doubled.
std::string tabSeparatedText(const host::Worksheet& sheet, const engine::Area& area);

// The same cells as an HTML table, the form other spreadsheet programs
// paste with a cell for each cell (a mark that shows "85.0" stays "85.0"):
// the text each cell shows, escaped, a row for each row shown.
std::string htmlTable(const host::Worksheet& sheet, const engine::Area& area);

// Text from the clipboard read back into rows of cells, as tabSeparatedText
// writes it and as other programs do (lines ending in "\r\n" or "\n", the
// last line end left off or not, quoted cells).
std::vector<std::vector<std::string>> readTabSeparated(std::string_view text);

// What one pasted cell is typed as: the text as it came, except that a
// text starting with "=" stays text (text from outside is never a
// formula), and one starting with "'" keeps it.
std::string pastedEntry(const std::string& cell);

}  // namespace tallowin::app
