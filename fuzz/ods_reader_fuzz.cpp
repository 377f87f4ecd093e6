// Reads arbitrary bytes as an OpenDocument spreadsheet: input that starts as
// a zip does ("PK") as the whole package, any other input as its
// content.xml, so that the fuzzer reaches the tables, rows, repeats and
// texts without having to make valid zips. What is read must give sheets
// whose cells hold values only, never formulas; what cannot be read must be
// refused with FileError, never a crash, a hang, an allocation of the
// repeats' empty cells or another exception.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Grid.h"
#include "files/FileError.h"
#include "files/sources/OdsReader.h"
#include "files/sources/SourceLimits.h"
#include "host/Application.h"

namespace {

namespace engine = tallowin::engine;
namespace files = tallowin::files;
namespace host = tallowin::host;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "ods_reader_fuzz: %s\n", what);
  std::abort();
}

void checkBook(host::Workbook& book) {
  if (book.Worksheets().Count() < 1) fail("a spreadsheet read to no sheet");
  std::int64_t cells = 0;
  for (int i = 1; i <= book.Worksheets().Count(); ++i) {
    const engine::Sheet& sheet = book.Worksheets(i).engine();
    const auto used = sheet.usedArea();
    if (!used) continue;
    if (!engine::isValidArea(*used)) fail("cells outside the grid");
    sheet.forEachCell(*used, [&cells](engine::CellPos, const engine::Cell& cell) {
      ++cells;
      if (cell.formula) fail("a cell was stored as a formula");
      if (cell.value.isEmpty() || (cell.value.isText() && cell.value.asText().empty()))
        fail("an empty cell was stored");
      if (cell.value.isNumber() && !std::isfinite(cell.value.asNumber())) fail("a number that is none");
    });
  }
  if (cells > files::kMaxSourceCells) fail("more cells than the bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static host::Application app;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  host::Workbook& book = app.Workbooks().Add("fuzz");
  try {
    if (bytes.starts_with("PK"))
      files::readOds(bytes, book, "fuzz.ods");
    else
      files::readOdsContent(bytes, book, "fuzz.ods");
    checkBook(book);
  } catch (const files::FileError&) {
    // refused, as it should be
  }
  app.Workbooks().remove(book);
  return 0;
}
