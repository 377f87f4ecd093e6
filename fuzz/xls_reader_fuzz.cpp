// Reads arbitrary bytes as an .xls workbook: input that starts as a
// compound file does as the whole file, any other input as the workbook
// stream itself (its first byte choosing the stream's name: odd "Book",
// even "Workbook"), so that the fuzzer reaches the BIFF records without
// having to make valid compound files. What is read must give sheets whose
// cells hold values only (finite numbers, texts of valid UTF-8), never
// formulas, within the bounds on sources; what cannot be read must be
// refused with FileError, never a crash, a hang, a read outside the input
// or another exception.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Grid.h"
#include "engine/TextUtil.h"
#include "files/FileError.h"
#include "files/sources/SourceLimits.h"
#include "files/sources/XlsReader.h"
#include "host/Application.h"

namespace {

namespace engine = tallowin::engine;
namespace files = tallowin::files;
namespace host = tallowin::host;

constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "xls_reader_fuzz: %s\n", what);
  std::abort();
}

void checkBook(host::Workbook& book) {
  if (book.Worksheets().Count() < 1) fail("a workbook read to no sheet");
  std::int64_t cells = 0;
  for (int i = 1; i <= book.Worksheets().Count(); ++i) {
    const engine::Sheet& sheet = book.Worksheets(i).engine();
    if (!engine::isValidUtf8(book.Worksheets(i).Name())) fail("a sheet name that is not UTF-8");
    const auto used = sheet.usedArea();
    if (!used) continue;
    if (!engine::isValidArea(*used)) fail("cells outside the grid");
    sheet.forEachCell(*used, [&cells](engine::CellPos, const engine::Cell& cell) {
      ++cells;
      if (cell.formula) fail("a cell was stored as a formula");
      if (cell.value.isEmpty() || (cell.value.isText() && cell.value.asText().empty()))
        fail("an empty cell was stored");
      if (cell.value.isNumber() && !std::isfinite(cell.value.asNumber())) fail("a number that is none");
      if (cell.value.isText() && !engine::isValidUtf8(cell.value.asText())) fail("a text that is not UTF-8");
      if (cell.value.isText() && cell.value.asText().size() > files::kMaxCellTextBytes) fail("a text too long");
    });
  }
  if (cells > files::kMaxSourceCells) fail("more cells than the bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static host::Application app;
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  host::Workbook& book = app.Workbooks().Add("fuzz");
  try {
    if (bytes.starts_with(kCompoundFileSignature))
      files::readXls(bytes, book, "fuzz.xls");
    else
      files::readXlsStream(bytes.substr(1), (data[0] & 1U) != 0 ? "Book" : "Workbook", book, "fuzz.xls");
    checkBook(book);
  } catch (const files::FileError&) {
    // refused, as it should be
  }
  app.Workbooks().remove(book);
  return 0;
}
