#include "files/sources/BiffCells.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/ErrorCode.h"
#include "engine/Value.h"
#include "files/sources/BiffRecords.h"
#include "files/sources/BiffText.h"
#include "files/sources/SourceSheet.h"

namespace tallowin::files::biff {
namespace {

using engine::ErrorCode;
using engine::Value;

constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kMulBlank = 0x00BE;

// A FORMULA record whose result is no number says so in the top two bytes
// of the result, its first byte saying what the result is.
constexpr std::uint16_t kNotANumber = 0xFFFF;
constexpr std::uint8_t kTextResult = 0;  // in the STRING record that follows
constexpr std::uint8_t kBooleanResult = 1;
constexpr std::uint8_t kErrorResult = 2;

struct Cell {
  std::int64_t row = 0;  // from 1
  std::int64_t col = 0;
};

// Every cell record starts with the cell's row and column, counted from 0,
// and its format's index.
Cell cellOf(std::string_view data) { return {std::int64_t{u16(data, 0)} + 1, std::int64_t{u16(data, 2)} + 1}; }

ErrorCode errorOf(std::uint8_t code) {
  switch (code) {
    case 0x00: return ErrorCode::Null;
    case 0x07: return ErrorCode::Div0;
    case 0x0F: return ErrorCode::Value;
    case 0x17: return ErrorCode::Ref;
    case 0x1D: return ErrorCode::Name;
    case 0x24: return ErrorCode::Num;
    default: return ErrorCode::NA;  // #N/A (0x2A), and codes of later versions the engine has not
  }
}

// A stored double that is no number (an infinity, a NaN) is no value the
// spreadsheet can hold: it reads as #NUM!.
Value numberOf(double number) { return std::isfinite(number) ? Value(number) : Value(ErrorCode::Num); }

// RK: 30 bits of an integer (bit 1 set) or of a double's highest bits, the
// number divided by 100 when bit 0 is set.
double rkNumber(std::uint32_t rk) {
  const double number = (rk & 2U) != 0 ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                                       : std::bit_cast<double>(std::uint64_t{rk & ~3U} << 32U);
  return (rk & 1U) != 0 ? number / 100 : number;
}

bool isCellRecord(std::uint16_t type) {
  switch (type) {
    case kNumber:
    case kRk:
    case kMulRk:
    case kLabel:
    case kRString:
    case kLabelSst:
    case kBoolErr:
    case kFormula:
    case kBlank:
    case kMulBlank: return true;
    default: return false;
  }
}

class CellReader {
 public:
  CellReader(const BiffWorkbook& book, SourceSheet& into)
      : book_(book), into_(into), text_(book.biff8, book.codePage) {}

  void take(const Record& record) {
    if (isCellRecord(record.type)) pendingText_.reset();
    const std::string_view data = record.data;
    switch (record.type) {
      case kNumber:
        need(data, 14);
        put(cellOf(data), numberOf(f64(data, 6)));
        break;
      case kRk:
        need(data, 10);
        put(cellOf(data), numberOf(rkNumber(u32(data, 6))));
        break;
      case kMulRk: mulRk(data); break;
      case kLabel:
      case kRString: put(cellOf(need(data, 6)), textAfterCell(record)); break;
      case kLabelSst: {
        need(data, 10);
        const std::uint32_t index = u32(data, 6);
        if (index >= book_.sharedStrings.size()) damaged("有单元格的文字找不到");
        put(cellOf(data), Value(book_.sharedStrings[index]));
        break;
      }
      case kBoolErr: {
        need(data, 8);
        const auto value = static_cast<std::uint8_t>(data[6]);
        put(cellOf(data), data[7] != 0 ? Value(errorOf(value)) : Value(value != 0));
        break;
      }
      case kFormula: formula(data); break;
      case kString:
        if (pendingText_) {
          RecordReader reader(record);
          put(*pendingText_, Value(text_.read(reader, LengthField::Word)));
        }
        pendingText_.reset();
        break;
      default: break;
    }
  }

 private:
  static std::string_view need(std::string_view data, std::size_t size) {
    if (data.size() < size) damaged("有单元格的数据不完整");
    return data;
  }

  void put(Cell cell, const Value& value) { into_.put(cell.row, cell.col, value); }

  // LABEL and RSTRING: the cell, then its text (the runs of RSTRING after it).
  Value textAfterCell(const Record& record) {
    RecordReader reader(record);
    reader.skip(6);
    return Value(text_.read(reader, LengthField::Word));
  }

  // MULRK: a row, its first column, a format and an RK number for each
  // column from there, the last column.
  void mulRk(std::string_view data) {
    need(data, 6);
    const Cell first = cellOf(data);
    const std::size_t count = (data.size() - 6) / 6;
    for (std::size_t i = 0; i < count; ++i)
      put({first.row, first.col + static_cast<std::int64_t>(i)}, numberOf(rkNumber(u32(data, 4 + 6 * i + 2))));
  }

  // FORMULA: the cell, its last result (8 bytes), flags, the formula itself.
  void formula(std::string_view data) {
    need(data, 14);
    const Cell cell = cellOf(data);
    if (u16(data, 12) != kNotANumber) return put(cell, numberOf(f64(data, 6)));
    const auto kind = static_cast<std::uint8_t>(data[6]);
    const auto value = static_cast<std::uint8_t>(data[8]);
    if (kind == kTextResult) pendingText_ = cell;
    if (kind == kBooleanResult) put(cell, Value(value != 0));
    if (kind == kErrorResult) put(cell, Value(errorOf(value)));
    // else an empty text, which stores no cell
  }

  const BiffWorkbook& book_;
  SourceSheet& into_;
  BiffText text_;
  std::optional<Cell> pendingText_;  // a formula whose text result the next STRING record holds
};

}  // namespace

void readBiffCells(std::string_view stream, const BiffSheet& sheet, const BiffWorkbook& book, SourceSheet& into) {
  RecordStream records(stream, sheet.start);
  const std::optional<Record> bof = records.next();
  if (!bof || bof->type != kBof) damaged("有工作表的数据找不到");
  CellReader cells(book, into);
  for (int depth = 1; depth > 0;) {
    const std::optional<Record> record = records.next();
    if (!record) damaged("数据不完整，可能没有下载或复制完");
    if (record->type == kBof)
      ++depth;
    else if (record->type == kEof)
      --depth;
    else if (depth == 1)
      cells.take(*record);
  }
}

}  // namespace tallowin::files::biff
