#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/sources/BiffRecords.h"
#include "files/sources/TextEncoding.h"

namespace tallowin::files::biff {

// How a string in a record gives its length: in one byte (sheet names) or two.
enum class LengthField { Byte, Word };

// The texts of one workbook stream as UTF-8. In Excel 97 and later files
// (BIFF8) a string is a length, a flag byte and its characters: UTF-16, or
// one byte each for characters below U+0100; rich-text runs and East Asian
// phonetic data may follow and are passed over. Characters that go on in a
// CONTINUE record start there with a flag byte of their own. In Excel 5 and
// 95 files (BIFF5) a string is a length and that many bytes in the
// workbook's code page (its CODEPAGE record).
class BiffText {
 public:
  BiffText(bool biff8, std::uint16_t codePage);

  // Texts longer than the spreadsheet's 32,767 characters refuse the file.
  std::string read(RecordReader& reader, LengthField length);

 private:
  std::string readUnicode(RecordReader& reader, std::size_t count);
  std::string readBytes(RecordReader& reader, std::size_t count);

  bool biff8_;
  std::optional<ByteTextDecoder> codePage_;  // BIFF5 only
};

// The ICU converter of a Windows code page number as a CODEPAGE record
// gives it, windows-1252 for one ICU does not have.
ByteTextDecoder codePageDecoder(std::uint16_t codePage);

}  // namespace tallowin::files::biff
