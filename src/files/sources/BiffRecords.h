#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::files::biff {

// The record types the .xls reader looks at.
enum RecordType : std::uint16_t {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kContinue = 0x003C,
  kCodePage = 0x0042,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kRString = 0x00D6,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kBof = 0x0809,
};

// Why a workbook stream cannot be read, in words for the teacher
// ("文件已损坏（数据不完整，可能没有下载或复制完）"); the reader names the file.
class BiffError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws BiffError for a damaged stream: "文件已损坏（{what}）".
[[noreturn]] void damaged(std::string_view what);

// Little-endian numbers at `at`; the caller has checked the size.
std::uint16_t u16(std::string_view bytes, std::size_t at);
std::uint32_t u32(std::string_view bytes, std::size_t at);
double f64(std::string_view bytes, std::size_t at);

// One record of a workbook stream. A record holds at most 8,224 bytes; a
// longer one, like the shared strings, goes on in the CONTINUE records right
// after it, which RecordReader reads on into.
struct Record {
  std::uint16_t type = 0;
  std::string_view data;
  std::size_t offset = 0;  // of its header in the stream
  std::string_view stream;
};

// Walks the records of a workbook stream from an offset, passing over the
// CONTINUE records of each. A record whose length runs past the end of the
// stream is damage, not an end.
class RecordStream {
 public:
  RecordStream(std::string_view stream, std::size_t at) : stream_(stream), at_(at) {}

  // The next record, nullopt at the end of the stream.
  std::optional<Record> next();

 private:
  std::string_view stream_;
  std::size_t at_;
};

// The type of the record at `at`, nullopt when none fits there.
std::optional<std::uint16_t> recordTypeAt(std::string_view stream, std::size_t at);

// Reads a record's data in order, on through its CONTINUE records. Reading
// past the end is damage.
class RecordReader {
 public:
  explicit RecordReader(const Record& record);

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  void skip(std::size_t count);
  // Whether all of the record and its CONTINUE records has been read.
  bool atEnd();

  // The characters of a string go on in a CONTINUE record with a flag byte
  // of their own first: a string reader takes them piece by piece.
  bool pieceDone() const { return at_ >= piece_.size(); }
  void enterNextPiece();
  // Up to `count` bytes of what is left of the current piece.
  std::string_view takeFromPiece(std::size_t count);

 private:
  bool hasNextPiece() const;

  std::string_view stream_;
  std::string_view piece_;  // the record's data, then each CONTINUE record's
  std::size_t at_ = 0;      // within the piece
  std::size_t next_ = 0;    // where the next CONTINUE record would be
};

}  // namespace tallowin::files::biff
