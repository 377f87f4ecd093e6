#include "cli/CellArgument.h"

#include "cli/Arguments.h"

namespace tallowin::cli {

CellArgument parseCellArgument(std::string_view text) {
  const auto bang = text.rfind('!');
  if (bang == std::string_view::npos || bang == 0 || bang + 1 == text.size())
    throw UsageError("单元格要写成 工作表!地址，例如 试卷分!C3 或 试卷分!A1:D9：“" + std::string(text) + "”");
  std::string sheet(text.substr(0, bang));
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') sheet = sheet.substr(1, sheet.size() - 2);
  return CellArgument{sheet, std::string(text.substr(bang + 1))};
}

host::Range resolve(host::Workbook& book, const CellArgument& cell) {
  return book.Worksheets(cell.sheet).Range(cell.address);
}

}  // namespace tallowin::cli
