#include "files/xlsx/Package.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <variant>

#include "files/xlsx/Fail.h"

namespace tallowin::files::xlsx {
namespace {

// Every entry is stamped 1980-01-01 00:00, the first time a zip can hold, so
// that writing the same workbook twice gives the same bytes.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (1U << 5U) | 1U;

std::string mebibytes(std::size_t bytes) { return std::to_string(bytes >> 20U) + " MiB"; }

// The OLE2 compound file signature: an .xls file, or an .xlsx saved with a
// password to open (the spreadsheet encrypts such a package into OLE2).
bool isCompoundFile(std::string_view bytes) {
  constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (bytes.size() < kSignature.size()) return false;
  return std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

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

// ---- PackageWriter ----

PackageWriter::PackageWriter(std::string bookName, int level) : bookName_(std::move(bookName)), level_(level) {}

PackageWriter::~PackageWriter() = default;

void PackageWriter::add(std::string name, std::string data) { parts_.push_back({std::move(name), std::move(data)}); }

void PackageWriter::insert(std::size_t position, std::string name, std::string data) {
  parts_.insert(parts_.begin() + static_cast<std::ptrdiff_t>(std::min(position, parts_.size())),
                {std::move(name), std::move(data)});
}

std::string PackageWriter::finish() {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      level_ > 0 ? libdeflate_alloc_compressor(level_) : nullptr);
  if (level_ > 0 && !compressor) failWrite(bookName_, "内存不足，无法压缩");

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory) failWrite(bookName_, "无法建立压缩包");
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(memory);
    failWrite(bookName_, "无法建立压缩包");
  }
  zip_source_keep(memory);  // the bytes are read from it after zip_close

  const auto abandon = [&](const std::string& problem) {
    zip_discard(archive);
    zip_source_free(memory);
    failWrite(bookName_, problem);
  };
  for (Part& part : parts_) {
    std::unique_ptr<PackedPart> packed = pack(std::move(part.data), compressor.get());
    if (!packed) abandon("内存不足，无法压缩部件 " + part.name);
    const zip_int32_t method = packed->method;
    zip_source_t* data = zip_source_function(archive, packedPartSource, packed.get());
    if (!data) abandon("无法加入部件 " + part.name);
    packed.release();  // the source owns it now
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      abandon("无法加入部件 " + part.name);
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, method, static_cast<zip_uint32_t>(level_)) < 0 ||
        zip_file_set_dostime(archive, entry, kFixedDosTime, kFixedDosDate, 0) < 0)
      abandon("无法设置部件 " + part.name);
  }
  parts_.clear();
  if (zip_close(archive) < 0) abandon("压缩失败");

  std::optional<std::string> bytes = bytesOf(memory);
  zip_source_free(memory);
  if (!bytes) failWrite(bookName_, "无法取出压缩包");
  return std::move(*bytes);
}

// ---- PackageReader ----

namespace {

package::ZipLimits zipLimitsOf(const XlsxLimits& limits) {
  return {limits.maxFileBytes, limits.maxPartBytes, limits.maxTotalBytes, limits.maxParts};
}

// What a zip that cannot be opened means for the teacher.
std::string openProblem(package::OpenFault fault, const XlsxLimits& limits) {
  switch (fault) {
    case package::OpenFault::TooLarge: return "文件超过 " + mebibytes(limits.maxFileBytes);
    case package::OpenFault::NotZip: return "文件不是 .xlsx 工作簿（不是 zip 压缩包）";
    case package::OpenFault::CutShort: return "文件不完整或已损坏：找不到压缩包末尾的目录，可能没有保存完整";
    case package::OpenFault::Inconsistent: return "文件已损坏：压缩包的目录前后不一致";
    case package::OpenFault::OutOfMemory: return "内存不足，无法打开压缩包";
    case package::OpenFault::Unreadable: break;
    case package::OpenFault::EntriesUnknown: return "文件已损坏：无法读出压缩包的目录";
    case package::OpenFault::TooManyParts: return "压缩包中的部件超过 " + std::to_string(limits.maxParts) + " 个";
  }
  return "文件已损坏或不完整：无法读出压缩包的目录";
}

// What a part that cannot be read means for the teacher.
std::string partProblem(package::PartFault fault, const std::string& part, const package::ZipLimits& limits) {
  switch (fault) {
    case package::PartFault::Missing: return "缺少部件 " + part;
    case package::PartFault::Unreadable: return "部件 " + part + " 已损坏";
    case package::PartFault::Unsupported: return "部件 " + part + " 无法解开（已加密、压缩方式不明或已损坏）";
    case package::PartFault::TooLarge:
      return "部件 " + part + " 解压后超过 " + mebibytes(limits.maxPartBytes) + "，不像是正常的工作簿";
    case package::PartFault::TotalTooLarge:
      return "各部件解压后合计超过 " + mebibytes(limits.maxTotalBytes) + "，不像是正常的工作簿";
    case package::PartFault::SizesDisagree: return "部件 " + part + " 已损坏（压缩前后的大小不符）";
    case package::PartFault::Incomplete: return "部件 " + part + " 已损坏（压缩数据不完整）";
    case package::PartFault::OutOfMemory: return "内存不足，无法解压部件 " + part;
    case package::PartFault::None:
    case package::PartFault::Corrupt: break;
  }
  return "部件 " + part + " 已损坏（解压失败或校验不符）";
}

package::ZipReader openPackage(std::string_view bytes, std::string_view fileName, const XlsxLimits& limits) {
  if (bytes.empty()) failRead(fileName, "文件是空的");
  if (bytes.size() > limits.maxFileBytes) failRead(fileName, openProblem(package::OpenFault::TooLarge, limits));
  if (isCompoundFile(bytes))
    failRead(fileName,
             "这是旧式 .xls 工作簿或设置了打开密码的工作簿，不是 .xlsx 文件；请另存为不加密的 .xlsx 后再打开");
  std::variant<package::ZipReader, package::OpenFault> opened = package::ZipReader::open(bytes, zipLimitsOf(limits));
  if (auto* fault = std::get_if<package::OpenFault>(&opened)) failRead(fileName, openProblem(*fault, limits));
  return std::move(std::get<package::ZipReader>(opened));
}

}  // namespace

PackageReader::PackageReader(std::string_view bytes, std::string fileName, const XlsxLimits& limits)
    : fileName_(std::move(fileName)), zip_(openPackage(bytes, fileName_, limits)) {}

bool PackageReader::has(std::string_view partName) const {
  return zip_.has(partName, package::NameMatch::IgnoreAsciiCase);
}

std::string PackageReader::read(std::string_view partName) {
  package::ZipPart part = zip_.read(partName, package::NameMatch::IgnoreAsciiCase);
  if (part.fault != package::PartFault::None)
    failRead(fileName_, partProblem(part.fault, std::string(partName), zip_.limits()));
  return std::move(part.bytes);
}

}  // namespace tallowin::files::xlsx
