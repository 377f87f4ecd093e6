#include "files/sources/SourceFormat.h"

#include <filesystem>
#include <string>

#include "engine/TextUtil.h"
#include "files/sources/OdsReader.h"
#include "files/sources/SourceError.h"
#include "files/sources/SourcePackage.h"
#include "files/xlsx/Limits.h"

namespace tallowin::files {
namespace {

constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kEmptyZipSignature = "PK\x05\x06";
constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kMaxContentTypesBytes = std::size_t{1} << 20U;

// Telling the format reads no more than the content types and a mimetype,
// of any zip a workbook may be.
package::ZipLimits sniffingLimits() {
  const xlsx::XlsxLimits workbook;
  return {workbook.maxFileBytes, kMaxContentTypesBytes, 2 * kMaxContentTypesBytes, workbook.maxParts};
}

bool isTextExtension(std::string_view fileName) {
  const std::string extension = engine::toUpperAscii(std::filesystem::path(std::string(fileName)).extension().string());
  return extension == ".CSV" || extension == ".TXT" || extension == ".TSV";
}

// What text that is no table looks like, for the message.
std::string_view textProblem(std::string_view bytes) {
  std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (start < bytes.size() &&
         (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
    ++start;
  if (start < bytes.size() && bytes[start] == '<')
    return "它是网页或 XML 文件，不是能识别的工作簿。请在原程序中把它另存为 .xlsx 或 .csv 后再导入";
  return "它不是能识别的工作簿（支持 .xlsx、.xlsm、.xls、.ods 和 .csv 文件）";
}

// An Office Open XML package whose workbook part has another name says so
// in its content types (.xlsx, .xlsm and .xlsb alike; readXlsx tells them apart).
bool declaresWorkbook(package::ZipReader& package) {
  const package::ZipPart types = package.read("[Content_Types].xml", package::NameMatch::IgnoreAsciiCase);
  if (types.fault != package::PartFault::None) return false;
  for (const std::string_view type :
       {"spreadsheetml.sheet.main", "ms-excel.sheet.macroEnabled.main", "ms-excel.sheet.binary.macroEnabled.main"})
    if (types.bytes.find(type) != std::string::npos) return true;
  return false;
}

}  // namespace

SourceFormat detectSourceFormat(std::string_view bytes, std::string_view fileName) {
  if (bytes.empty()) failSource(fileName, "文件是空的");
  if (bytes.starts_with(kZipSignature) || bytes.starts_with(kEmptyZipSignature)) {
    package::ZipReader package = openSourcePackage(bytes, fileName, sniffingLimits());
    constexpr package::NameMatch kExact = package::NameMatch::Exact;
    if (package.has("xl/workbook.xml", package::NameMatch::IgnoreAsciiCase) || declaresWorkbook(package))
      return SourceFormat::Xlsx;
    const bool hasContent = package.has("content.xml", kExact);
    if (hasContent && isOdsPackage(package)) return SourceFormat::Ods;
    if (package.has("word/document.xml", kExact)) failSource(fileName, "这是 Word 文档，不是工作簿");
    if (hasContent) failSource(fileName, "这是 OpenDocument 的文字或演示文稿，不是电子表格");
    failSource(fileName, "这是一个压缩包，里面没有工作簿");
  }
  if (bytes.starts_with(kCompoundFileSignature)) return SourceFormat::Xls;
  if (isTextExtension(fileName)) return SourceFormat::Csv;
  failSource(fileName, textProblem(bytes));
}

std::string_view formatDescription(SourceFormat format) {
  switch (format) {
    case SourceFormat::Xlsx: return "Excel 工作簿（.xlsx）";
    case SourceFormat::Ods: return "OpenDocument 电子表格（.ods）";
    case SourceFormat::Xls: return "Excel 97-2003 工作簿（.xls）";
    case SourceFormat::Csv: return "文本文件（.csv）";
  }
  return "";
}

}  // namespace tallowin::files
