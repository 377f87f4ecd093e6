// Reads arbitrary bytes as a comma-separated and as a tab-separated text
// file. A file that is read must give one sheet whose cells hold numbers
// and texts only, never a formula; one that cannot be read must be refused
// with FileError, never a crash, a hang or another exception.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Grid.h"
#include "files/FileError.h"
#include "files/sources/CsvReader.h"
#include "host/Application.h"

namespace {

namespace engine = tallowin::engine;
namespace host = tallowin::host;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "csv_reader_fuzz: %s\n", what);
  std::abort();
}

void checkBook(host::Workbook& book) {
  if (book.Worksheets().Count() != 1) fail("a text file read to other than one sheet");
  const engine::Sheet& sheet = book.Worksheets(1).engine();
  const auto used = sheet.usedArea();
  if (!used) return;
  if (!engine::isValidArea(*used)) fail("cells outside the grid");
  sheet.forEachCell(*used, [](engine::CellPos, const engine::Cell& cell) {
    if (cell.formula) fail("a field was stored as a formula");
    if (cell.value.isNumber() && !std::isfinite(cell.value.asNumber())) fail("a field read as a number that is none");
    if (!cell.value.isNumber() && !cell.value.isText()) fail("a field read as neither a number nor a text");
    if (cell.value.isText() && cell.value.asText().empty()) fail("an empty field was stored");
  });
}

void readAs(std::string_view bytes, char separator) {
  static host::Application app;
  host::Workbook& book = app.Workbooks().Add("fuzz");
  try {
    tallowin::files::readCsv(bytes, book, "fuzz.csv", separator);
    checkBook(book);
  } catch (const tallowin::files::FileError&) {
    // refused, as it should be
  }
  app.Workbooks().remove(book);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readAs(bytes, ',');
  readAs(bytes, '\t');
  return 0;
}
