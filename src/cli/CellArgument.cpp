#include "cli/CellArgument.h"

#include "cli/Arguments.h"
#include "engine/Address.h"
#include "engine/Error.h"

namespace tallowin::cli {

CellArgument parseCellArgument(std::string_view text) {
  const auto bang = text.rfind('!');
  if (bang == std::string_view::npos || bang == 0 || bang + 1 == text.size())
    throw UsageError("单元格要写成 工作表!地址，例如 试卷分!C3 或 试卷分!A1:D9：“" + std::string(text) + "”");
  std::string sheet(text.substr(0, bang));
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') sheet = sheet.substr(1, sheet.size() - 2);
  CellArgument cell{sheet, std::string(text.substr(bang + 1))};
  // Checked before the workbook is opened, so that a slip costs no reading.
  try {
    engine::parseAddress(cell.address, engine::Notation::A1);
  } catch (const engine::EngineError&) {
    throw UsageError("“" + std::string(text) + "”中的“" + cell.address +
                     "”不是工作表上的单元格或区域：列从 A 到 XFD，行从 1 到 1048576，例如 C3 或 A1:D9");
  }
  return cell;
}

host::Range resolve(host::Workbook& book, const CellArgument& cell) {
  return namedSheet(book, cell.sheet).Range(cell.address);
}

host::Worksheet& namedSheet(host::Workbook& book, const std::string& name) {
  host::Worksheet* sheet = book.Worksheets().find(name);
  if (!sheet) throw UsageError("工作簿中没有工作表“" + name + "”");
  return *sheet;
}

}  // namespace tallowin::cli
