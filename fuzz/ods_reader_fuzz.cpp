// Reads arbitrary bytes as an OpenDocument spreadsheet: input that starts as
// a zip does ("PK") as the whole package, any other input as its
// content.xml, so that the fuzzer reaches the tables, rows, repeats and
// texts without having to make valid zips. What is read must give sheets
// whose cells hold values only, never formulas; what cannot be read must be
// refused with FileError, never a crash, a hang, an allocation of the
// repeats' empty cells or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SourceBookCheck.h"
#include "files/FileError.h"
#include "files/sources/OdsReader.h"
#include "host/Application.h"

namespace {

namespace files = tallowin::files;
namespace host = tallowin::host;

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
    tallowin::fuzz::checkSourceBook(book, "ods_reader_fuzz");
  } catch (const files::FileError&) {
    // refused, as it should be
  }
  app.Workbooks().remove(book);
  return 0;
}
