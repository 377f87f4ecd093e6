// An .xls file is a compound file (CompoundFile) holding the workbook
// stream, a run of BIFF records (BiffRecords): first the workbook globals
// (BiffSheets: the sheet list, the shared strings, the code page), then one
// substream per sheet with its cell records (BiffCells). Texts in either
// come through BiffText.
#include "files/sources/XlsReader.h"

#include <optional>

#include "files/DateSerial.h"
#include "files/sources/BiffCells.h"
#include "files/sources/BiffRecords.h"
#include "files/sources/BiffSheets.h"
#include "files/sources/CompoundFile.h"
#include "files/sources/SourceError.h"
#include "files/sources/SourceSheet.h"

namespace tallowin::files {
namespace {

constexpr std::string_view kPasswordProblem = "文件设置了打开密码，请在原程序中取消密码后再导入";

// The workbook stream: "Workbook" in Excel 97 and later files, "Book" in
// those of Excel 5 and 95 (a file saved for both has both).
std::pair<std::string, std::string_view> workbookStream(const CompoundFile& container, std::string_view fileName) {
  for (const std::string_view name : {std::string_view("Workbook"), std::string_view("Book")}) {
    if (!container.hasStream(name)) continue;
    std::optional<std::string> stream = container.stream(name);
    if (!stream) failSource(fileName, "文件已损坏（工作簿的数据不完整）");
    return {std::move(*stream), name};
  }
  failSource(fileName, "这不是 Excel 工作簿（可能是 Word 文档或其他程序的文件）");
}

}  // namespace

std::vector<std::string> readXls(std::string_view bytes, host::Workbook& into, std::string_view fileName) {
  const auto container = CompoundFile::open(bytes);
  if (!container) failSource(fileName, "文件已损坏（不是完整的 Excel 97-2003 文件）");
  if (container->hasStream("EncryptedPackage")) failSource(fileName, kPasswordProblem);
  const auto [stream, streamName] = workbookStream(*container, fileName);
  return readXlsStream(stream, streamName, into, fileName);
}

std::vector<std::string> readXlsStream(std::string_view stream, std::string_view streamName, host::Workbook& into,
                                       std::string_view fileName) {
  std::vector<std::string> notes;
  try {
    const biff::BiffWorkbook book = biff::readBiffWorkbook(stream, streamName);
    if (book.encrypted) failSource(fileName, kPasswordProblem);
    SourceWorkbook source(into, fileName);
    bool anyWorksheet = false;
    for (const biff::BiffSheet& sheet : book.sheets) {
      if (sheet.kind != biff::SheetKind::Worksheet) continue;
      SourceSheet target(source, sheet.name);
      biff::readBiffCells(stream, sheet, book, target);
      anyWorksheet = true;
    }
    if (!anyWorksheet) failSource(fileName, "文件中没有能读取的工作表");
    if (book.date1904) notes.emplace_back(kDate1904Note);
  } catch (const biff::BiffError& error) {
    failSource(fileName, error.what());
  }
  return notes;
}

}  // namespace tallowin::files
