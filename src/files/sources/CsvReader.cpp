#include "files/sources/CsvReader.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "files/sources/SourceError.h"
#include "files/sources/SourceLimits.h"
#include "files/sources/SourceSheet.h"
#include "files/sources/TextEncoding.h"
#include "host/Workbook.h"

namespace tallowin::files {
namespace {

// Reads the records of decoded text field by field, following the grammar
// in CsvReader.h.
class CsvParser {
 public:
  CsvParser(std::string_view text, char separator) : text_(text), separator_(separator) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  // The next field into `field`; true when it ends its record.
  bool nextField(std::string& field) {
    field.clear();
    if (pos_ < text_.size() && text_[pos_] == '"') readQuoted(field);
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == separator_) {
        ++pos_;
        return false;
      }
      if (c == '\n' || c == '\r') {
        pos_ += c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2U : 1U;
        return true;
      }
      field += c;
      ++pos_;
    }
    return true;
  }

 private:
  void readQuoted(std::string& field) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const std::size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) break;
      field.append(text_.substr(pos_, quote - pos_));
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field += '"';
        ++pos_;
      } else {
        return;
      }
    }
    field.append(text_.substr(pos_));  // never closed: the rest of the file
    pos_ = text_.size();
  }

  std::string_view text_;
  char separator_;
  std::size_t pos_ = 0;
};

engine::Value fieldValue(const std::string& field) {
  if (const auto number = engine::parseNumberText(field)) return engine::Value(*number);
  return engine::Value(field);
}

// The file's name without its folder and extension, for the sheet.
std::string sheetNameFor(std::string_view fileName) {
  return std::filesystem::path(std::string(fileName)).stem().string();
}

}  // namespace

char csvSeparatorFor(std::string_view fileName) {
  std::string extension = engine::toUpperAscii(std::filesystem::path(std::string(fileName)).extension().string());
  return extension == ".TXT" || extension == ".TSV" ? '\t' : ',';
}

void readCsv(std::string_view bytes, host::Workbook& into, std::string_view fileName, char separator) {
  if (bytes.find('\0') != std::string_view::npos && !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF"))
    failSource(fileName, "这不是文本文件，也不是能识别的工作簿");
  const auto decoded = decodeText(bytes);
  if (!decoded) failSource(fileName, "文件的文字编码无法识别（既不是 UTF-8，也不是 GB18030/GBK）");

  SourceWorkbook book(into, fileName);
  SourceSheet sheet(book, sheetNameFor(fileName));
  CsvParser parser(decoded->utf8, separator);
  std::string field;
  std::int64_t row = 1;
  std::int64_t col = 1;
  while (!parser.atEnd()) {
    const bool endOfRecord = parser.nextField(field);
    if (field.size() > kMaxCellTextBytes) failSource(fileName, "第 " + std::to_string(row) + " 行有一项文字太长");
    sheet.put(row, col, fieldValue(field));
    if (endOfRecord) {
      ++row;
      col = 1;
    } else {
      ++col;
    }
  }
}

}  // namespace tallowin::files
