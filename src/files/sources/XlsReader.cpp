#include "files/sources/XlsReader.h"

#include <freexl.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Grid.h"
#include "files/DateSerial.h"
#include "files/sources/BiffSheets.h"
#include "files/sources/CompoundFile.h"
#include "files/sources/SourceError.h"
#include "files/sources/SourceSheet.h"
#include "host/Worksheet.h"

namespace tallowin::files {
namespace {

// The grid of an .xls workbook.
constexpr std::int64_t kXlsRows = 65'536;
constexpr std::int64_t kXlsCols = 256;

struct FreexlCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using FreexlHandle = std::unique_ptr<const void, FreexlCloser>;

[[noreturn]] void failOpen(std::string_view fileName, int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: failSource(fileName, "找不到文件或没有权限读取");
    case FREEXL_INSUFFICIENT_MEMORY: failSource(fileName, "内存不足");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: failSource(fileName, "这不是 Excel 工作簿（可能是其他程序的文件）");
    case FREEXL_CRAFTED_FILE: failSource(fileName, "文件已严重损坏");
    default: failSource(fileName, "文件已损坏，或不是 Excel 97-2003 工作簿（错误 " + std::to_string(code) + "）");
  }
}

engine::Value valueOf(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT: return engine::Value(static_cast<double>(cell.value.int_value));
    case FREEXL_CELL_DOUBLE: return engine::Value(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      return engine::Value(std::string_view(cell.value.text_value ? cell.value.text_value : ""));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
      const std::string_view text = cell.value.text_value ? cell.value.text_value : "";
      const auto serial = cell.type == FREEXL_CELL_TIME ? timeSerial(text) : isoDateSerial(text);
      return serial ? engine::Value(*serial) : engine::Value(text);
    }
    default: return engine::Value();
  }
}

// "工作表“成绩”中有 3 个公式单元格（D2、D3、D4）……".
std::string formulaNote(const std::string& sheetName, const BiffSheet& scanned) {
  std::string cells;
  for (const engine::CellPos& pos : scanned.firstFormulaCells) {
    if (!cells.empty()) cells += "、";
    cells += engine::columnName(pos.col) + std::to_string(pos.row);
  }
  if (scanned.formulaCells > static_cast<std::int64_t>(scanned.firstFormulaCells.size())) cells += " 等";
  return "工作表“" + sheetName + "”中有 " + std::to_string(scanned.formulaCells) + " 个公式单元格（" + cells +
         "）读不出结果，导入后是空白。该文件中的公式单元格无法读取，请在原程序中把它另存为 .xlsx 后再导入。";
}

// The scanned sheet that is freexl's sheet `index` named `name`: by name for
// Excel 97 and later files, else the index-th worksheet.
const BiffSheet* scannedSheet(const std::vector<BiffSheet>& scanned, std::size_t index, std::string_view name) {
  for (const BiffSheet& sheet : scanned)
    if (!sheet.name.empty() && sheet.name == name) return &sheet;
  std::size_t worksheets = 0;
  for (const BiffSheet& sheet : scanned) {
    if (!sheet.isWorksheet || !sheet.name.empty()) continue;
    if (worksheets++ == index) return &sheet;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> readXls(const std::string& path, std::string_view bytes, host::Workbook& into,
                                 std::string_view fileName) {
  const auto container = CompoundFile::open(bytes);
  if (!container) failSource(fileName, "文件已损坏（不是完整的 Excel 97-2003 文件）");
  if (container->hasStream("EncryptedPackage"))
    failSource(fileName, "文件设置了打开密码，请在原程序中取消密码后再导入");
  std::optional<std::string> stream = container->stream("Workbook");
  if (!stream) stream = container->stream("Book");
  if (!stream) failSource(fileName, "这不是 Excel 工作簿（可能是 Word 文档或其他程序的文件）");
  const std::vector<BiffSheet> scanned = scanBiffSheets(*stream);
  for (const BiffSheet& sheet : scanned) {
    if (sheet.declaredRows > kXlsRows || sheet.declaredCols > kXlsCols)
      failSource(fileName, "文件已损坏（工作表的大小超出了 .xls 文件的范围）");
  }

  const void* raw = nullptr;
  const int opened = freexl_open(path.c_str(), &raw);
  FreexlHandle handle(raw);
  if (opened != FREEXL_OK) failOpen(fileName, opened);
  unsigned int info = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    failSource(fileName, "文件设置了打开密码，请在原程序中取消密码后再导入");
  unsigned int sheetCount = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
    failSource(fileName, "文件中没有能读取的工作表，文件可能已损坏");
  if (sheetCount > 0xFFFFU) failSource(fileName, "文件已损坏（工作表太多）");

  std::vector<std::string> notes;
  SourceWorkbook source(into, fileName);
  for (unsigned int index = 0; index < sheetCount; ++index) {
    const auto sheetIndex = static_cast<unsigned short>(index);
    const char* name = nullptr;
    if (freexl_get_worksheet_name(raw, sheetIndex, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(raw, sheetIndex) != FREEXL_OK)
      failSource(fileName, "文件已损坏（第 " + std::to_string(index + 1) + " 张工作表无法读取）");
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(raw, &rows, &cols) != FREEXL_OK || rows > kXlsRows || cols > kXlsCols)
      failSource(fileName, "文件已损坏（第 " + std::to_string(index + 1) + " 张工作表的大小有误）");

    SourceSheet sheet(source, name ? name : "");
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short col = 0; col < cols; ++col) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(raw, row, col, &cell) != FREEXL_OK) continue;
        sheet.put(std::int64_t{row} + 1, std::int64_t{col} + 1, valueOf(cell));
      }
    }
    if (const BiffSheet* formulas = scannedSheet(scanned, index, name ? name : "");
        formulas && formulas->formulaCells > 0)
      notes.push_back(formulaNote(sheet.worksheet().Name(), *formulas));
  }
  return notes;
}

}  // namespace tallowin::files
