#include "files/package/ZipWriter.h"

#include <libdeflate.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>
#include <utility>

#include "files/package/ZipMemoryFile.h"

namespace tallowin::files::package {
namespace {

// Every entry is stamped 1980-01-01 00:00, the first time a zip can hold, so
// that writing the same workbook twice gives the same bytes: as a DOS date
// and time, (date << 16) | time.
constexpr uLong kFixedDosDateTime = ((1UL << 5U) | 1UL) << 16U;
// General purpose flag bit 11: the entry's name is UTF-8. Set only for a
// name that is not plain ASCII, as other writers do.
constexpr uLong kUtf8NameFlag = 1UL << 11U;

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A zip minizip writes into memory, closed (and so freed) whatever happens.
struct ZipInMemory {
  ZipMemoryFile file = ZipMemoryFile::writing();
  zipFile zip = nullptr;
  ZipInMemory() {
    zlib_filefunc64_def functions = file.functions();
    zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
  }
  ~ZipInMemory() {
    if (zip) zipClose(zip, nullptr);
  }
  ZipInMemory(const ZipInMemory&) = delete;
  ZipInMemory& operator=(const ZipInMemory&) = delete;
};

// Adds one part as it is already packed (raw): minizip writes the bytes as
// given and records the size and CRC-32 handed to it when the entry closes.
bool addPacked(zipFile zip, const std::string& name, std::string_view packed, bool deflated, int level,
               std::size_t size, unsigned long crc) {
  if (packed.size() > INT_MAX || size > INT_MAX) return false;  // no zip64 entries are written
  zip_fileinfo info{};
  info.dosDate = kFixedDosDateTime;
  const uLong flags = isAscii(name) ? 0 : kUtf8NameFlag;
  return zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, deflated ? Z_DEFLATED : 0,
                                 level, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags,
                                 0) == ZIP_OK &&
         (packed.empty() || zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(packed.size())) == ZIP_OK) &&
         zipCloseFileInZipRaw64(zip, size, crc) == ZIP_OK;
}

}  // namespace

ZipWriter::ZipWriter(int level) : level_(level) {}

void ZipWriter::add(std::string name, std::string data) { parts_.push_back({std::move(name), std::move(data)}); }

void ZipWriter::insert(std::size_t position, std::string name, std::string data) {
  parts_.insert(parts_.begin() + static_cast<std::ptrdiff_t>(std::min(position, parts_.size())),
                {std::move(name), std::move(data)});
}

ZipWritten ZipWriter::finish() {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      level_ > 0 ? libdeflate_alloc_compressor(level_) : nullptr);
  if (level_ > 0 && !compressor) return {WriteFault::NoCompressor, {}, {}};
  ZipInMemory out;
  if (!out.zip) return {WriteFault::CannotCreate, {}, {}};

  std::string deflated;
  for (Part& part : parts_) {
    const std::string data = std::move(part.data);
    const unsigned long crc = libdeflate_crc32(0, data.data(), data.size());
    std::string_view packed = data;
    if (compressor) {
      deflated.resize(libdeflate_deflate_compress_bound(compressor.get(), data.size()));
      const std::size_t size =
          libdeflate_deflate_compress(compressor.get(), data.data(), data.size(), deflated.data(), deflated.size());
      if (size == 0) return {WriteFault::CannotPack, part.name, {}};
      packed = std::string_view(deflated).substr(0, size);
    }
    if (!addPacked(out.zip, part.name, packed, compressor != nullptr, level_, data.size(), crc))
      return {out.file.failed() ? WriteFault::CannotPack : WriteFault::CannotAdd, part.name, {}};
  }
  parts_.clear();
  const int closed = zipClose(out.zip, nullptr);
  out.zip = nullptr;
  if (closed != ZIP_OK || out.file.failed()) return {WriteFault::CannotClose, {}, {}};
  return {WriteFault::None, {}, out.file.takeWritten()};
}

}  // namespace tallowin::files::package
