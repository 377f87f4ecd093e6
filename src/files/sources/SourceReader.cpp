#include "files/sources/SourceReader.h"

#include <filesystem>

#include "files/sources/CsvReader.h"
#include "files/sources/OdsReader.h"
#include "files/sources/XlsReader.h"
#include "files/xlsx/Xlsx.h"

namespace tallowin::files {

SourceReport readSource(std::string_view bytes, const std::string& path, host::Workbook& into) {
  const std::string fileName = std::filesystem::path(path).filename().string();
  SourceReport report;
  report.format = detectSourceFormat(bytes, fileName);
  switch (report.format) {
    case SourceFormat::Xlsx: report.notes = readXlsx(bytes, into, fileName).notes; break;
    case SourceFormat::Ods: readOds(bytes, into, fileName); break;
    case SourceFormat::Xls: report.notes = readXls(bytes, into, fileName); break;
    case SourceFormat::Csv: readCsv(bytes, into, fileName, csvSeparatorFor(fileName)); break;
  }
  return report;
}

}  // namespace tallowin::files
