// Reads arbitrary bytes as an .xls workbook: input that starts as a
// compound file does as the whole file, any other input as the workbook
// stream itself (its first byte choosing the stream's name: odd "Book",
// even "Workbook"), so that the fuzzer reaches the BIFF records without
// having to make valid compound files. What is read must give sheets whose
// cells hold values only (finite numbers, texts of valid UTF-8), never
// formulas, within the bounds on sources; what cannot be read must be
// refused with FileError, never a crash, a hang, a read outside the input
// or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SourceBookCheck.h"
#include "files/FileError.h"
#include "files/sources/XlsReader.h"
#include "host/Application.h"

namespace {

namespace files = tallowin::files;
namespace host = tallowin::host;

constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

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
    tallowin::fuzz::checkSourceBook(book, "xls_reader_fuzz");
  } catch (const files::FileError&) {
    // refused, as it should be
  }
  app.Workbooks().remove(book);
  return 0;
}
