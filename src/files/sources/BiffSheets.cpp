#include "files/sources/BiffSheets.h"

#include <optional>
#include <set>

#include "engine/TextUtil.h"
#include "files/sources/BiffRecords.h"
#include "files/sources/BiffText.h"
#include "files/sources/SourceLimits.h"

namespace tallowin::files::biff {
namespace {

constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint16_t kBiff5Version = 0x0500;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint8_t kWorksheetType = 0;  // in BOUNDSHEET; dialog sheets too
// The BOF records of Excel 2, 3 and 4, whose files hold no compound file.
constexpr std::uint16_t kOldBofTypes[] = {0x0009, 0x0209, 0x0409};

// The shared strings (SST): two counts, then each string as BiffText reads it.
void readSharedStrings(const Record& record, BiffText& text, std::vector<std::string>& strings) {
  RecordReader reader(record);
  reader.skip(4);  // how often the strings are used in all
  const std::uint32_t unique = reader.u32();
  for (std::uint32_t i = 0; i < unique && !reader.atEnd(); ++i) {
    if (strings.size() >= static_cast<std::size_t>(kMaxSourceCells))
      throw BiffError("文件中的文字太多（超过 " + std::to_string(kMaxSourceCells) + " 段），无法导入");
    strings.push_back(text.read(reader, LengthField::Word));
  }
}

// BOUNDSHEET: the offset of the sheet's BOF record, its visibility, its
// type, its name.
BiffSheet sheetOf(const Record& record, BiffText& text) {
  if (record.data.size() < 6) damaged("工作表的名单有误");
  BiffSheet sheet;
  sheet.start = u32(record.data, 0);
  sheet.kind = static_cast<std::uint8_t>(record.data[5]) == kWorksheetType ? SheetKind::Worksheet : SheetKind::Other;
  RecordReader reader(record);
  reader.skip(6);
  sheet.name = text.read(reader, LengthField::Byte);
  return sheet;
}

// The substreams (BOF to its EOF, with those nested in it) from `at` on,
// as far as they can be walked, and the damage that ended the walk.
struct Substreams {
  std::vector<std::size_t> starts;
  std::optional<BiffError> damage;
};

Substreams substreamsFrom(std::string_view stream, std::size_t at) {
  Substreams found;
  try {
    RecordStream records(stream, at);
    int depth = 0;
    while (const auto record = records.next()) {
      if (record->type == kBof) {
        if (depth++ == 0) found.starts.push_back(record->offset);
      } else if (record->type == kEof && depth > 0) {
        --depth;
      }
    }
  } catch (const BiffError& damage) {
    found.damage = damage;
  }
  return found;
}

// Whether each sheet starts at one of the substreams, no two at the same.
bool startsAtSubstreams(const std::vector<BiffSheet>& sheets, const std::vector<std::size_t>& substreams) {
  const std::set<std::size_t> starts(substreams.begin(), substreams.end());
  std::set<std::size_t> taken;
  for (const BiffSheet& sheet : sheets)
    if (!starts.contains(sheet.start) || !taken.insert(sheet.start).second) return false;
  return true;
}

}  // namespace

BiffWorkbook readBiffWorkbook(std::string_view stream, std::string_view streamName) {
  RecordStream records(stream, 0);
  const std::optional<Record> bof = records.next();
  if (bof) {
    for (const std::uint16_t old : kOldBofTypes)
      if (bof->type == old)
        throw BiffError("这是 Excel 4.0 或更早版本的文件，无法读取，请在原程序中另存为 .xlsx 后再导入");
  }
  if (!bof || bof->type != kBof || bof->data.size() < 4) damaged("开头不是工作簿的数据");
  if (u16(bof->data, 2) != kGlobalsSubstream) damaged("开头不是工作簿的数据");

  BiffWorkbook book;
  const std::uint16_t version = u16(bof->data, 0);
  book.biff8 = version == kBiff8Version   ? true
               : version == kBiff5Version ? false
                                          : engine::equalsIgnoreAsciiCase(streamName, "Workbook");
  std::vector<Record> boundSheets;
  std::size_t globalsEnd = stream.size();
  while (true) {
    const std::optional<Record> record = records.next();
    if (!record) damaged("数据不完整，可能没有下载或复制完");
    if (record->type == kEof) {
      globalsEnd = record->offset + 4 + record->data.size();
      break;
    }
    if (record->type == kBof) {  // a sheet begins where the globals lack their end
      globalsEnd = record->offset;
      break;
    }
    if (record->type == kFilePass) {
      book.encrypted = true;
      return book;
    }
    if (record->type == kCodePage && record->data.size() >= 2) book.codePage = u16(record->data, 0);
    if (record->type == kDateMode && record->data.size() >= 2) book.date1904 = u16(record->data, 0) == 1;
    if (record->type == kBoundSheet) {
      if (boundSheets.size() >= static_cast<std::size_t>(kMaxSourceSheets))
        throw BiffError("文件中的工作表太多（超过 " + std::to_string(kMaxSourceSheets) + " 张），无法导入");
      boundSheets.push_back(*record);
    }
    if (record->type == kSst && book.biff8) {
      BiffText text(true, book.codePage);
      readSharedStrings(*record, text, book.sharedStrings);
    }
  }

  // The code page is known only now: BIFF5 names are bytes in it.
  BiffText names(book.biff8, book.codePage);
  for (const Record& record : boundSheets) book.sheets.push_back(sheetOf(record, names));
  // A sheet read from anywhere but the start of a substream after the
  // globals could be read again inside another's, over and over.
  const Substreams substreams = substreamsFrom(stream, globalsEnd);
  if (!startsAtSubstreams(book.sheets, substreams.starts)) {
    if (substreams.starts.size() < book.sheets.size()) {
      if (substreams.damage) throw *substreams.damage;
      damaged("有工作表的数据找不到");
    }
    for (std::size_t i = 0; i < book.sheets.size(); ++i) book.sheets[i].start = substreams.starts[i];
  }
  return book;
}

}  // namespace tallowin::files::biff
