#include "files/package/ZipWriter.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace tallowin::files::package {
namespace {

// Every entry is stamped 1980-01-01 00:00, the first time a zip can hold, so
// that writing the same workbook twice gives the same bytes.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (1U << 5U) | 1U;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// One part packed already (deflated or stored), handed to libzip through a
// source whose stat gives the method, both sizes and the checksum, so that
// libzip copies the bytes as they are. Deflating with libdeflate rather than
// the zlib libzip packs with is what keeps a save of the largest class fast
// (docs/files/README.md has the figures).
struct PackedPart {
  std::string packed;
  zip_uint64_t size = 0;  // unpacked
  zip_uint32_t crc = 0;
  zip_int32_t method = ZIP_CM_STORE;
  zip_uint64_t offset = 0;  // of the next byte to read
  zip_error_t error{};
};

zip_int64_t packedPartSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* part = static_cast<PackedPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: part->offset = 0; return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min(length, part->packed.size() - part->offset);
      std::memcpy(data, part->packed.data() + part->offset, static_cast<std::size_t>(n));
      part->offset += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = part->size;
      stat->comp_size = part->packed.size();
      stat->crc = part->crc;
      stat->comp_method = static_cast<zip_uint16_t>(part->method);
      stat->encryption_method = ZIP_EM_NONE;
      stat->valid =
          ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&part->error, data, length);
    case ZIP_SOURCE_FREE: delete part; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

// The part packed for the zip: deflated by `compressor`, or stored when it
// is null. Null when memory runs out.
std::unique_ptr<PackedPart> pack(std::string data, libdeflate_compressor* compressor) {
  auto part = std::make_unique<PackedPart>();
  zip_error_init(&part->error);
  part->size = data.size();
  part->crc = static_cast<zip_uint32_t>(libdeflate_crc32(0, data.data(), data.size()));
  if (!compressor) {
    part->packed = std::move(data);
    return part;
  }
  part->method = ZIP_CM_DEFLATE;
  part->packed.resize(libdeflate_deflate_compress_bound(compressor, data.size()));
  const std::size_t packed =
      libdeflate_deflate_compress(compressor, data.data(), data.size(), part->packed.data(), part->packed.size());
  if (packed == 0) return nullptr;
  part->packed.resize(packed);
  return part;
}

// The whole zip as libzip left it in its memory source.
std::optional<std::string> bytesOf(zip_source_t* memory) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(memory, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(memory) < 0)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_source_read(memory, bytes.data(), bytes.size());
  zip_source_close(memory);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
  return bytes;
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

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory) return {WriteFault::CannotCreate, {}, {}};
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(memory);
    return {WriteFault::CannotCreate, {}, {}};
  }
  zip_source_keep(memory);  // the bytes are read from it after zip_close

  const auto abandon = [&](WriteFault fault, const std::string& part) -> ZipWritten {
    zip_discard(archive);
    zip_source_free(memory);
    return {fault, part, {}};
  };
  for (Part& part : parts_) {
    std::unique_ptr<PackedPart> packed = pack(std::move(part.data), compressor.get());
    if (!packed) return abandon(WriteFault::CannotPack, part.name);
    const zip_int32_t method = packed->method;
    zip_source_t* data = zip_source_function(archive, packedPartSource, packed.get());
    if (!data) return abandon(WriteFault::CannotAdd, part.name);
    packed.release();  // the source owns it now
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      return abandon(WriteFault::CannotAdd, part.name);
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, method, static_cast<zip_uint32_t>(level_)) < 0 ||
        zip_file_set_dostime(archive, entry, kFixedDosTime, kFixedDosDate, 0) < 0)
      return abandon(WriteFault::CannotSet, part.name);
  }
  parts_.clear();
  if (zip_close(archive) < 0) return abandon(WriteFault::CannotClose, {});

  std::optional<std::string> bytes = bytesOf(memory);
  zip_source_free(memory);
  if (!bytes) return {WriteFault::CannotTakeOut, {}, {}};
  return {WriteFault::None, {}, std::move(*bytes)};
}

}  // namespace tallowin::files::package
