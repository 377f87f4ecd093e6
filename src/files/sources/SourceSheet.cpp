#include "files/sources/SourceSheet.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "engine/Grid.h"
#include "engine/TextUtil.h"
#include "files/sources/SourceError.h"
#include "files/sources/SourceLimits.h"
#include "host/EngineCall.h"
#include "host/Workbook.h"

namespace tallowin::files {
namespace {

constexpr std::size_t kMaxSheetNameCodePoints = 31;
constexpr std::string_view kForbiddenInSheetName = ":\\/?*[]";

// The length of the UTF-8 sequence at `at`, 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
  if (length == 0 || at + length > text.size() || !engine::isValidUtf8(text.substr(at, length))) return 0;
  return length;
}

// The wanted name with forbidden characters, control characters and bytes
// that are not UTF-8 replaced by "_", cut to `limit` code points.
std::string cleanedName(std::string_view wanted, std::size_t limit) {
  std::string name;
  std::size_t codePoints = 0;
  for (std::size_t at = 0; at < wanted.size() && codePoints < limit; ++codePoints) {
    const std::size_t length = sequenceLength(wanted, at);
    const char first = wanted[at];
    if (length == 0 || (length == 1 && (static_cast<unsigned char>(first) < 0x20 ||
                                        kForbiddenInSheetName.find(first) != std::string_view::npos)))
      name += '_';
    else
      name.append(wanted.substr(at, length));
    at += std::max<std::size_t>(length, 1);
  }
  return name;
}

std::string trimmedQuotes(std::string name) {
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  return name;
}

}  // namespace

std::string acceptableSheetName(std::string_view wanted) {
  std::string name = trimmedQuotes(cleanedName(wanted, kMaxSheetNameCodePoints));
  return name.empty() ? "Sheet1" : name;
}

SourceWorkbook::SourceWorkbook(host::Workbook& book, std::string_view fileName)
    : book_(book), fileName_(fileName), sheetsLeft_(kMaxSourceSheets), cellsLeft_(kMaxSourceCells) {
  for (std::size_t i = 0; i < book.engine().sheetCount(); ++i)
    taken_.insert(engine::caselessKey(book.engine().sheet(i).name()));
}

std::string SourceWorkbook::uniqueName(std::string_view wantedName) {
  const std::string base = acceptableSheetName(wantedName);
  const std::string baseKey = engine::caselessKey(base);
  if (!taken_.contains(baseKey)) return base;
  for (int& n = lastSuffix_[baseKey];;) {
    n = std::max(n, 1) + 1;
    const std::string suffix = " (" + std::to_string(n) + ")";
    std::string candidate =
        trimmedQuotes(cleanedName(base, kMaxSheetNameCodePoints - engine::codePointCount(suffix))) + suffix;
    if (!taken_.contains(engine::caselessKey(candidate))) return candidate;
  }
}

host::Worksheet& SourceWorkbook::addSheet(std::string_view wantedName) {
  if (sheetsLeft_ == 0)
    failSource(fileName_, "文件中的工作表太多（超过 " + std::to_string(kMaxSourceSheets) + " 张），无法导入");
  --sheetsLeft_;
  host::Worksheet& sheet = book_.addSheet(uniqueName(wantedName));
  taken_.insert(engine::caselessKey(sheet.Name()));
  return sheet;
}

void SourceWorkbook::takeCells(std::int64_t cells) {
  if (cells > cellsLeft_)
    failSource(fileName_, "文件中的数据太多（超过 " + std::to_string(kMaxSourceCells) + " 个单元格），无法导入");
  cellsLeft_ -= cells;
}

SourceSheet::SourceSheet(SourceWorkbook& book, std::string_view wantedName)
    : book_(book), sheet_(book.addSheet(wantedName)) {}

void SourceSheet::failOutsideGrid() const {
  failSource(book_.fileName(), "工作表“" + sheet_.Name() + "”中有数据超出了工作表的范围（" +
                                   std::to_string(engine::kMaxRows) + " 行、" + std::to_string(engine::kMaxCols) +
                                   " 列）");
}

void SourceSheet::put(std::int64_t row, std::int64_t col, const engine::Value& value) { fill(row, col, 1, 1, value); }

void SourceSheet::fill(std::int64_t row, std::int64_t col, std::int64_t rows, std::int64_t cols,
                       const engine::Value& value) {
  if (value.isEmpty() || (value.isText() && value.asText().empty()) || rows <= 0 || cols <= 0) return;
  // Each bound on its own first, so that the sums below cannot overflow.
  if (!engine::isValidRow(row) || !engine::isValidCol(col) || rows > engine::kMaxRows || cols > engine::kMaxCols ||
      !engine::isValidRow(row + rows - 1) || !engine::isValidCol(col + cols - 1))
    failOutsideGrid();
  book_.takeCells(rows * cols);
  engine::Sheet& sheet = sheet_.engine();
  host::engineCall([&] {
    for (std::int64_t r = row; r < row + rows; ++r)
      for (std::int64_t c = col; c < col + cols; ++c)
        sheet.setValue({static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)}, value);
  });
}

}  // namespace tallowin::files
