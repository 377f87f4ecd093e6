#include "files/sources/SourceFormat.h"

#include <filesystem>
#include <string>

#include "engine/TextUtil.h"
#include "files/sources/OdsReader.h"
#include "files/sources/SourceError.h"
#include "files/sources/ZipArchive.h"

namespace tallowin::files {
namespace {

constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kEmptyZipSignature = "PK\x05\x06";
constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kMaxContentTypesBytes = std::size_t{1} << 20U;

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
bool declaresWorkbook(const ZipArchive& package) {
  const ZipArchive::Part types = package.read("[Content_Types].xml", kMaxContentTypesBytes);
  if (types.outcome != ZipArchive::Outcome::Read) return false;
  for (const std::string_view type :
       {"spreadsheetml.sheet.main", "ms-excel.sheet.macroEnabled.main", "ms-excel.sheet.binary.macroEnabled.main"})
    if (types.bytes.find(type) != std::string::npos) return true;
  return false;
}

}  // namespace

SourceFormat detectSourceFormat(std::string_view bytes, std::string_view fileName) {
  if (bytes.empty()) failSource(fileName, "文件是空的");
  if (bytes.starts_with(kZipSignature) || bytes.starts_with(kEmptyZipSignature)) {
    const auto package = ZipArchive::open(bytes);
    if (!package) failSource(fileName, "文件已损坏（不是完整的 zip 压缩包）");
    if (package->contains("xl/workbook.xml", true) || declaresWorkbook(*package)) return SourceFormat::Xlsx;
    if (package->contains("content.xml") && isOdsPackage(*package)) return SourceFormat::Ods;
    if (package->contains("word/document.xml")) failSource(fileName, "这是 Word 文档，不是工作簿");
    if (package->contains("content.xml")) failSource(fileName, "这是 OpenDocument 的文字或演示文稿，不是电子表格");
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
