#include "files/xlsx/Package.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "files/xlsx/Fail.h"

namespace tallowin::files::xlsx {
namespace {

// Every entry is stamped 1980-01-01 00:00, the first time a zip can hold, so
// that writing the same workbook twice gives the same bytes.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (1U << 5U) | 1U;

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string mebibytes(std::size_t bytes) { return std::to_string(bytes >> 20U) + " MiB"; }

// What a failed open of a zip means for the teacher.
std::string openProblem(int code) {
  switch (code) {
    case ZIP_ER_NOZIP: return "文件不是 .xlsx 工作簿（不是 zip 压缩包）";
    case ZIP_ER_INCONS: return "文件已损坏：压缩包的目录前后不一致";
    case ZIP_ER_MEMORY: return "内存不足，无法打开压缩包";
    default: return "文件已损坏或不完整：无法读出压缩包的目录";
  }
}

// The OLE2 compound file signature: an .xls file, or an .xlsx saved with a
// password to open (the spreadsheet encrypts such a package into OLE2).
bool isCompoundFile(std::string_view bytes) {
  constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (bytes.size() < kSignature.size()) return false;
  return std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

// Deflate can shrink data at most about 1032 to 1: a part that claims to
// unpack to more than that is damaged (or hostile), whatever it holds.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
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

struct PackageReader::Archive {
  zip_t* zip = nullptr;
  std::vector<std::pair<std::string, zip_uint64_t>> index;  // lower-case name, entry; sorted
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

void PackageReader::fail(const std::string& problem) const { failRead(fileName_, problem); }

PackageReader::PackageReader(std::string_view bytes, std::string fileName, const XlsxLimits& limits)
    : fileName_(std::move(fileName)), limits_(limits), archive_(std::make_unique<Archive>()) {
  if (bytes.empty()) fail("文件是空的");
  if (bytes.size() > limits_.maxFileBytes) fail("文件超过 " + mebibytes(limits_.maxFileBytes));
  if (isCompoundFile(bytes))
    fail("这是旧式 .xls 工作簿或设置了打开密码的工作簿，不是 .xlsx 文件；请另存为不加密的 .xlsx 后再打开");

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) fail("内存不足，无法打开压缩包");
  archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  // Other programs read a zip whose entries disagree with its directory in
  // what reading does not need (a local header's version or time, bytes
  // after the end): so does this, reading by the directory.
  if (!archive_->zip && zip_error_code_zip(&error) == ZIP_ER_INCONS) {
    zip_error_fini(&error);
    zip_error_init(&error);
    archive_->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  }
  if (!archive_->zip) {
    const int code = zip_error_code_zip(&error);
    zip_source_free(source);
    zip_error_fini(&error);
    // A zip's first entry, but no directory at its end: cut short.
    if (code == ZIP_ER_NOZIP && bytes.starts_with(std::string_view("PK\x03\x04", 4)))
      fail("文件不完整或已损坏：找不到压缩包末尾的目录，可能没有保存完整");
    fail(openProblem(code));
  }

  const zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
  if (count < 0) fail("文件已损坏：无法读出压缩包的目录");
  if (static_cast<std::size_t>(count) > limits_.maxParts)
    fail("压缩包中的部件超过 " + std::to_string(limits_.maxParts) + " 个");
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* name = zip_get_name(archive_->zip, i, ZIP_FL_ENC_GUESS);
    if (!name) continue;
    names_.emplace_back(name);
    archive_->index.emplace_back(lowerAscii(name), i);
  }
  std::sort(archive_->index.begin(), archive_->index.end());
}

PackageReader::~PackageReader() = default;

std::ptrdiff_t PackageReader::find(std::string_view partName) const {
  if (!partName.empty() && partName.front() == '/') partName.remove_prefix(1);
  const std::string key = lowerAscii(partName);
  const auto& index = archive_->index;
  const auto it = std::lower_bound(index.begin(), index.end(), key,
                                   [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (it == index.end() || it->first != key) return -1;
  return static_cast<std::ptrdiff_t>(it->second);
}

bool PackageReader::has(std::string_view partName) const { return find(partName) >= 0; }

// The entry's bytes as the zip holds them, taken out through libzip, and
// unpacked here in one call into a buffer of the size the entry gives:
// that size is checked against the caps and against what deflate can reach
// before anything is allocated, and the bytes must fill it exactly and
// match the checksum. A stored part is checked the same way.
std::string PackageReader::read(std::string_view partName) {
  const std::ptrdiff_t found = find(partName);
  const std::string shown(partName);
  if (found < 0) fail("缺少部件 " + shown);
  const auto entry = static_cast<zip_uint64_t>(found);

  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kFacts = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  if (zip_stat_index(archive_->zip, entry, 0, &stat) < 0 || (stat.valid & kFacts) != kFacts)
    fail("部件 " + shown + " 已损坏");
  const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
  const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
  if (encrypted || (!deflated && stat.comp_method != ZIP_CM_STORE))
    fail("部件 " + shown + " 无法解开（已加密、压缩方式不明或已损坏）");
  if (stat.size > limits_.maxPartBytes)
    fail("部件 " + shown + " 解压后超过 " + mebibytes(limits_.maxPartBytes) + "，不像是正常的工作簿");
  if (totalRead_ + stat.size > limits_.maxTotalBytes)
    fail("各部件解压后合计超过 " + mebibytes(limits_.maxTotalBytes) + "，不像是正常的工作簿");
  // A stored part is its bytes as they are.
  const bool sizesAgree = deflated ? stat.size <= stat.comp_size * kMaxDeflateRatio + 64 : stat.size == stat.comp_size;
  if (stat.comp_size > limits_.maxFileBytes || !sizesAgree) fail("部件 " + shown + " 已损坏（压缩前后的大小不符）");

  zip_file_t* file = zip_fopen_index(archive_->zip, entry, ZIP_FL_COMPRESSED);
  if (!file) fail("部件 " + shown + " 已损坏");
  std::string packed(static_cast<std::size_t>(stat.comp_size), '\0');
  const zip_int64_t got = zip_fread(file, packed.data(), packed.size());
  const bool closed = zip_fclose(file) == 0;
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.comp_size || !closed)
    fail("部件 " + shown + " 已损坏（压缩数据不完整）");

  std::string out;
  if (deflated) {
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) fail("内存不足，无法解压部件 " + shown);
    out.assign(static_cast<std::size_t>(stat.size), '\0');
    std::size_t unpacked = 0;
    if (libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(), out.size(),
                                      &unpacked) != LIBDEFLATE_SUCCESS ||
        unpacked != out.size())
      fail("部件 " + shown + " 已损坏（解压失败或校验不符）");
  } else {
    out = std::move(packed);
  }
  if (libdeflate_crc32(0, out.data(), out.size()) != stat.crc) fail("部件 " + shown + " 已损坏（解压失败或校验不符）");
  totalRead_ += out.size();
  return out;
}

}  // namespace tallowin::files::xlsx
