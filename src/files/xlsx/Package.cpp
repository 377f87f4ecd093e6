#include "files/xlsx/Package.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <limits>
#include <system_error>

#include "files/xlsx/Fail.h"

namespace tallowin::files::xlsx {
namespace {

// Every entry is stamped 1980-01-01 00:00, the first time a zip can hold, so
// that writing the same workbook twice gives the same bytes.
constexpr zip_uint16_t kFixedDosTime = 0;
constexpr zip_uint16_t kFixedDosDate = (1U << 5U) | 1U;

constexpr std::size_t kReadChunk = std::size_t{1} << 16U;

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

}  // namespace

// One part deflated by libdeflate, several times faster than the zlib that
// libzip compresses with, and handed to libzip as data already compressed:
// its stat gives the method, the sizes and the checksum, so libzip copies
// the bytes as they are.
struct DeflatedPart {
  std::string compressed;
  zip_uint64_t size = 0;  // unpacked
  zip_uint32_t crc = 0;
  zip_uint64_t offset = 0;  // of the next byte to read
  zip_error_t error{};
};

namespace {

zip_int64_t deflatedPartSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* part = static_cast<DeflatedPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: part->offset = 0; return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t left = part->compressed.size() - part->offset;
      const zip_uint64_t n = std::min(length, left);
      std::memcpy(data, part->compressed.data() + part->offset, static_cast<std::size_t>(n));
      part->offset += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = part->size;
      stat->comp_size = part->compressed.size();
      stat->crc = part->crc;
      stat->comp_method = ZIP_CM_DEFLATE;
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

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// Deflates one part; null when memory runs out.
std::unique_ptr<DeflatedPart> deflatePart(std::string_view data, libdeflate_compressor* compressor) {
  if (!compressor) return nullptr;
  auto part = std::make_unique<DeflatedPart>();
  part->size = data.size();
  part->crc = static_cast<zip_uint32_t>(libdeflate_crc32(0, data.data(), data.size()));
  part->compressed.resize(libdeflate_deflate_compress_bound(compressor, data.size()));
  const std::size_t packed = libdeflate_deflate_compress(compressor, data.data(), data.size(), part->compressed.data(),
                                                         part->compressed.size());
  if (packed == 0) return nullptr;
  part->compressed.resize(packed);
  zip_error_init(&part->error);
  return part;
}

// The same on a thread of its own, with a compressor of its own.
std::unique_ptr<DeflatedPart> deflatePartAlone(std::string_view data, int level) {
  const Compressor compressor(libdeflate_alloc_compressor(level));
  return deflatePart(data, compressor.get());
}

// Parts this large are deflated side by side, each on a thread of its own:
// deflating is most of the time a save takes, and the sheets are
// independent. Smaller parts are not worth a thread.
constexpr std::size_t kParallelPartBytes = std::size_t{64} << 10U;

}  // namespace

// ---- PackageWriter ----

// A part's bytes stay where they are while its thread deflates them.
struct PackageWriter::Part {
  std::string name;
  std::unique_ptr<const std::string> data;
  std::future<std::unique_ptr<DeflatedPart>> deflating;  // not valid: deflated in finish()
};

PackageWriter::PackageWriter(std::string bookName, int level) : bookName_(std::move(bookName)), level_(level) {}

// Deflating still running when a save stops early is waited for here.
PackageWriter::~PackageWriter() = default;

PackageWriter::Part PackageWriter::make(std::string name, std::string data) {
  Part part{std::move(name), std::make_unique<const std::string>(std::move(data)), {}};
  if (level_ > 0 && part.data->size() >= kParallelPartBytes) {
    try {
      part.deflating = std::async(std::launch::async, deflatePartAlone, std::string_view(*part.data), level_);
    } catch (const std::system_error&) {
      // no thread to be had: deflated in finish(), in turn
    }
  }
  return part;
}

void PackageWriter::add(std::string name, std::string data) {
  parts_.push_back(make(std::move(name), std::move(data)));
}

void PackageWriter::insert(std::size_t position, std::string name, std::string data) {
  parts_.insert(parts_.begin() + static_cast<std::ptrdiff_t>(std::min(position, parts_.size())),
                make(std::move(name), std::move(data)));
}

std::string PackageWriter::finish() {
  // Every part deflated (none when `level` is 0, which stores them): the
  // small ones here, the large ones by their threads.
  std::vector<std::unique_ptr<DeflatedPart>> deflated(parts_.size());
  if (level_ > 0) {
    const Compressor compressor(libdeflate_alloc_compressor(level_));
    for (std::size_t i = 0; i < parts_.size(); ++i)
      if (!parts_[i].deflating.valid()) deflated[i] = deflatePart(*parts_[i].data, compressor.get());
    for (std::size_t i = 0; i < parts_.size(); ++i)
      if (parts_[i].deflating.valid()) deflated[i] = parts_[i].deflating.get();
  }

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

  auto abandon = [&](const std::string& problem) {
    zip_discard(archive);
    zip_source_free(memory);
    failWrite(bookName_, problem);
  };
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Part& part = parts_[i];
    zip_source_t* data = nullptr;
    if (level_ > 0) {
      if (!deflated[i]) abandon("内存不足，无法压缩部件 " + part.name);
      data = zip_source_function(archive, deflatedPartSource, deflated[i].get());
      if (data) deflated[i].release();  // the source owns it now
    } else {
      data = zip_source_buffer(archive, part.data->data(), part.data->size(), 0);
    }
    if (!data) abandon("无法加入部件 " + part.name);
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      abandon("无法加入部件 " + part.name);
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = level_ == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, entry, method, static_cast<zip_uint32_t>(level_)) < 0 ||
        zip_file_set_dostime(archive, entry, kFixedDosTime, kFixedDosDate, 0) < 0)
      abandon("无法设置部件 " + part.name);
  }
  if (zip_close(archive) < 0) abandon("压缩失败");

  std::string bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(memory, &stat) < 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(memory) < 0) {
    zip_source_free(memory);
    failWrite(bookName_, "无法取出压缩包");
  }
  bytes.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(memory, bytes.data(), bytes.size());
  zip_source_close(memory);
  zip_source_free(memory);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) failWrite(bookName_, "无法取出压缩包");
  return bytes;
}

// ---- PackageReader ----

struct PackageReader::Archive {
  zip_t* zip = nullptr;
  std::vector<std::pair<std::string, zip_uint64_t>> index;  // lower-case name, entry; sorted
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

PackageReader::PackageReader(std::string_view bytes, std::string fileName, const XlsxLimits& limits)
    : fileName_(std::move(fileName)), limits_(limits), archive_(std::make_unique<Archive>()) {
  if (bytes.empty()) failRead(fileName_, "文件是空的");
  if (bytes.size() > limits_.maxFileBytes) failRead(fileName_, "文件超过 " + mebibytes(limits_.maxFileBytes));
  if (isCompoundFile(bytes))
    failRead(fileName_,
             "这是旧式 .xls 工作簿或设置了打开密码的工作簿，不是 .xlsx 文件；请另存为不加密的 .xlsx 后再打开");

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) failRead(fileName_, "内存不足，无法打开压缩包");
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
      failRead(fileName_, "文件不完整或已损坏：找不到压缩包末尾的目录，可能没有保存完整");
    failRead(fileName_, openProblem(code));
  }

  const zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
  if (count < 0) failRead(fileName_, "文件已损坏：无法读出压缩包的目录");
  if (static_cast<std::size_t>(count) > limits_.maxParts)
    failRead(fileName_, "压缩包中的部件超过 " + std::to_string(limits_.maxParts) + " 个");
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

std::string PackageReader::read(std::string_view partName) { return readPacked(partName).unpack(); }

PackedPart PackageReader::readPacked(std::string_view partName) {
  const std::ptrdiff_t found = find(partName);
  const std::string shown(partName);
  if (found < 0) failRead(fileName_, "缺少部件 " + shown);
  const auto entry = static_cast<zip_uint64_t>(found);

  zip_stat_t stat;
  zip_stat_init(&stat);
  const bool statted = zip_stat_index(archive_->zip, entry, 0, &stat) == 0;
  constexpr zip_uint64_t kDeflateFacts = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  if (statted && (stat.valid & kDeflateFacts) == kDeflateFacts && stat.comp_method == ZIP_CM_DEFLATE &&
      ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || stat.encryption_method == ZIP_EM_NONE))
    return takeDeflated(entry, stat, shown);

  // An entry libzip cannot open (encrypted, or packed by a method it does
  // not know) gives no handle at all.
  zip_file_t* file = zip_fopen_index(archive_->zip, entry, 0);
  if (!file) failRead(fileName_, "部件 " + shown + " 无法解开（已加密、压缩方式不明或已损坏）");
  struct Closer {
    zip_file_t* file;
    ~Closer() { zip_fclose(file); }
  } closer{file};

  // The size the zip claims only sizes the first buffer; the caps hold
  // against what is really unpacked.
  std::string out;
  if (statted && (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size < limits_.maxPartBytes)
    out.reserve(static_cast<std::size_t>(stat.size) + kReadChunk);
  std::size_t used = 0;
  for (;;) {
    if (out.size() - used < kReadChunk) out.resize(std::max(out.capacity(), used + kReadChunk));
    const zip_int64_t got = zip_fread(file, out.data() + used, out.size() - used);
    if (got < 0) failRead(fileName_, "部件 " + shown + " 已损坏（解压失败或校验不符）");
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    if (used > limits_.maxPartBytes)
      failRead(fileName_, "部件 " + shown + " 解压后超过 " + mebibytes(limits_.maxPartBytes) + "，不像是正常的工作簿");
    if (totalRead_ + used > limits_.maxTotalBytes)
      failRead(fileName_, "各部件解压后合计超过 " + mebibytes(limits_.maxTotalBytes) + "，不像是正常的工作簿");
  }
  out.resize(used);
  totalRead_ += used;
  PackedPart part;
  part.fileName = fileName_;
  part.partName = shown;
  part.size = used;
  part.bytes = std::move(out);
  return part;
}

// A deflated part's bytes as they are, to be inflated in one call by
// libdeflate into a buffer of the size the zip gives. That size is checked
// against the caps and against what deflate can reach before anything is
// allocated; unpacking checks that the bytes fill it exactly and match the
// checksum.
PackedPart PackageReader::takeDeflated(zip_uint64_t entry, const zip_stat_t& stat, const std::string& shown) {
  if (stat.size > limits_.maxPartBytes)
    failRead(fileName_, "部件 " + shown + " 解压后超过 " + mebibytes(limits_.maxPartBytes) + "，不像是正常的工作簿");
  if (totalRead_ + stat.size > limits_.maxTotalBytes)
    failRead(fileName_, "各部件解压后合计超过 " + mebibytes(limits_.maxTotalBytes) + "，不像是正常的工作簿");
  if (stat.comp_size > limits_.maxFileBytes || stat.size > stat.comp_size * kMaxDeflateRatio + 64)
    failRead(fileName_, "部件 " + shown + " 已损坏（压缩前后的大小不符）");

  zip_file_t* file = zip_fopen_index(archive_->zip, entry, ZIP_FL_COMPRESSED);
  if (!file) failRead(fileName_, "部件 " + shown + " 已损坏");
  PackedPart part;
  part.fileName = fileName_;
  part.partName = shown;
  part.deflated = true;
  part.size = stat.size;
  part.crc = stat.crc;
  part.bytes.assign(static_cast<std::size_t>(stat.comp_size), '\0');
  const zip_int64_t got = zip_fread(file, part.bytes.data(), part.bytes.size());
  zip_fclose(file);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.comp_size)
    failRead(fileName_, "部件 " + shown + " 已损坏（压缩数据不完整）");
  totalRead_ += static_cast<std::size_t>(stat.size);
  return part;
}

std::string PackedPart::unpack() && {
  if (!deflated) return std::move(bytes);
  const std::string packed = std::move(bytes);  // let go of on return
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
  if (!inflater) failRead(fileName, "内存不足，无法解压部件 " + partName);
  std::string out(static_cast<std::size_t>(size), '\0');
  std::size_t unpacked = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(), out.size(), &unpacked);
  if (result != LIBDEFLATE_SUCCESS || unpacked != out.size() || libdeflate_crc32(0, out.data(), out.size()) != crc)
    failRead(fileName, "部件 " + partName + " 已损坏（解压失败或校验不符）");
  return out;
}

}  // namespace tallowin::files::xlsx
