#include "files/sources/BiffRecords.h"

#include <algorithm>
#include <bit>
#include <tuple>
#include <utility>

namespace tallowin::files::biff {

std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8U);
}

std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16U;
}

double f64(std::string_view bytes, std::size_t at) {
  const std::uint64_t bits = static_cast<std::uint64_t>(u32(bytes, at)) | std::uint64_t{u32(bytes, at + 4)} << 32U;
  return std::bit_cast<double>(bits);
}

std::optional<std::uint16_t> recordTypeAt(std::string_view stream, std::size_t at) {
  if (at > stream.size() || stream.size() - at < 4) return std::nullopt;
  if (stream.size() - at - 4 < u16(stream, at + 2)) return std::nullopt;
  return u16(stream, at);
}

namespace {

// The data of the record at `at` and where the record after it starts.
std::pair<std::string_view, std::size_t> dataAt(std::string_view stream, std::size_t at) {
  if (stream.size() - at < 4) damaged("数据不完整，可能没有下载或复制完");
  const std::uint16_t length = u16(stream, at + 2);
  if (stream.size() - at - 4 < length) damaged("数据不完整，可能没有下载或复制完");
  return {stream.substr(at + 4, length), at + 4 + std::size_t{length}};
}

}  // namespace

void damaged(std::string_view what) { throw BiffError("文件已损坏（" + std::string(what) + "）"); }

std::optional<Record> RecordStream::next() {
  if (at_ >= stream_.size()) return std::nullopt;
  Record record;
  record.offset = at_;
  record.stream = stream_;
  std::tie(record.data, at_) = dataAt(stream_, at_);  // checks that the header fits first
  record.type = biff::u16(stream_, record.offset);
  while (recordTypeAt(stream_, at_) == kContinue) at_ = dataAt(stream_, at_).second;
  return record;
}

RecordReader::RecordReader(const Record& record)
    : stream_(record.stream), piece_(record.data), next_(record.offset + 4 + record.data.size()) {}

std::uint8_t RecordReader::u8() {
  while (pieceDone()) enterNextPiece();
  return static_cast<std::uint8_t>(piece_[at_++]);
}

std::uint16_t RecordReader::u16() {
  const std::uint8_t low = u8();
  return static_cast<std::uint16_t>(low | static_cast<unsigned>(u8()) << 8U);
}

std::uint32_t RecordReader::u32() {
  const std::uint16_t low = u16();
  return low | static_cast<std::uint32_t>(u16()) << 16U;
}

void RecordReader::skip(std::size_t count) {
  while (count > 0) {
    while (pieceDone()) enterNextPiece();
    const std::size_t step = std::min(count, piece_.size() - at_);
    at_ += step;
    count -= step;
  }
}

bool RecordReader::atEnd() {
  while (pieceDone() && hasNextPiece()) enterNextPiece();
  return pieceDone();
}

bool RecordReader::hasNextPiece() const { return recordTypeAt(stream_, next_) == kContinue; }

void RecordReader::enterNextPiece() {
  if (!hasNextPiece()) damaged("有一处数据的长度不对");
  std::tie(piece_, next_) = dataAt(stream_, next_);
  at_ = 0;
}

std::string_view RecordReader::takeFromPiece(std::size_t count) {
  const std::string_view taken = piece_.substr(at_, std::min(count, piece_.size() - at_));
  at_ += taken.size();
  return taken;
}

}  // namespace tallowin::files::biff
