#include "files/sources/SourceReader.h"

#include <filesystem>

#include "files/DateSerial.h"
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
    case SourceFormat::Xlsx:
      report.notes = readXlsx(bytes, into, fileName).notes;
      // The workbook computes its own dates in its system, but the import
      // takes the serials as they are.
      if (into.engine().dateSystem() == engine::DateSystem::From1904) report.notes.emplace_back(kDate1904Note);
      break;
    case SourceFormat::Ods: readOds(bytes, into, fileName); break;
    case SourceFormat::Xls: report.notes = readXls(bytes, into, fileName); break;
    case SourceFormat::Csv: readCsv(bytes, into, fileName, csvSeparatorFor(fileName)); break;
  }
  return report;
}

}  // namespace tallowin::files
