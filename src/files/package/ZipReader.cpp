#include "files/package/ZipReader.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tallowin::files::package {
namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

OpenFault openFault(int code) {
  switch (code) {
    case ZIP_ER_NOZIP: return OpenFault::NotZip;
    case ZIP_ER_INCONS: return OpenFault::Inconsistent;
    case ZIP_ER_MEMORY: return OpenFault::OutOfMemory;
    default: return OpenFault::Unreadable;
  }
}

// Deflate can shrink data at most about 1032 to 1: a part that claims to
// unpack to more than that is damaged (or hostile), whatever it holds.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

}  // namespace

struct ZipReader::Archive {
  zip_t* zip = nullptr;
  // Each entry under its name in lower case, sorted: found without regard
  // to case by the key, exactly by the key and then the name itself.
  std::vector<std::pair<std::string, zip_uint64_t>> index;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

ZipReader::ZipReader(std::unique_ptr<Archive> archive, const ZipLimits& limits)
    : archive_(std::move(archive)), limits_(limits) {}
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

std::variant<ZipReader, OpenFault> ZipReader::open(std::string_view bytes, const ZipLimits& limits) {
  if (bytes.size() > limits.maxFileBytes) return OpenFault::TooLarge;
  auto archive = std::make_unique<Archive>();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return OpenFault::OutOfMemory;
  }
  archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  // Other programs read a zip whose entries disagree with its directory in
  // what reading does not need (a local header's version or time, bytes
  // after the end): so does this, reading by the directory.
  if (!archive->zip && zip_error_code_zip(&error) == ZIP_ER_INCONS) {
    zip_error_fini(&error);
    zip_error_init(&error);
    archive->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  }
  if (!archive->zip) {
    const int code = zip_error_code_zip(&error);
    zip_source_free(source);  // still ours when the open failed
    zip_error_fini(&error);
    if (code == ZIP_ER_NOZIP && bytes.starts_with(std::string_view("PK\x03\x04", 4))) return OpenFault::CutShort;
    return openFault(code);
  }
  zip_error_fini(&error);

  const zip_int64_t count = zip_get_num_entries(archive->zip, 0);
  if (count < 0) return OpenFault::EntriesUnknown;
  if (static_cast<std::uint64_t>(count) > limits.maxParts) return OpenFault::TooManyParts;
  ZipReader reader(std::move(archive), limits);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* name = zip_get_name(reader.archive_->zip, i, ZIP_FL_ENC_GUESS);
    if (!name) continue;
    reader.names_.emplace_back(name);
    reader.archive_->index.emplace_back(lowerAscii(name), i);
  }
  std::sort(reader.archive_->index.begin(), reader.archive_->index.end());
  return reader;
}

std::ptrdiff_t ZipReader::find(std::string_view partName, NameMatch match) const {
  if (partName.starts_with('/')) partName.remove_prefix(1);
  const std::string key = lowerAscii(partName);
  const auto& index = archive_->index;
  auto it = std::lower_bound(index.begin(), index.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  for (; it != index.end() && it->first == key; ++it) {
    if (match == NameMatch::Exact && zip_get_name(archive_->zip, it->second, ZIP_FL_ENC_GUESS) != partName) continue;
    return static_cast<std::ptrdiff_t>(it->second);
  }
  return -1;
}

bool ZipReader::has(std::string_view partName, NameMatch match) const { return find(partName, match) >= 0; }

ZipPart ZipReader::read(std::string_view partName, NameMatch match, std::size_t maxBytes) {
  const std::ptrdiff_t found = find(partName, match);
  if (found < 0) return {PartFault::Missing, {}};
  const auto entry = static_cast<zip_uint64_t>(found);

  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kFacts = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  if (zip_stat_index(archive_->zip, entry, 0, &stat) < 0 || (stat.valid & kFacts) != kFacts)
    return {PartFault::Unreadable, {}};
  const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
  const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
  if (encrypted || (!deflated && stat.comp_method != ZIP_CM_STORE)) return {PartFault::Unsupported, {}};
  if (stat.size > std::min(maxBytes, limits_.maxPartBytes)) return {PartFault::TooLarge, {}};
  if (totalRead_ + stat.size > limits_.maxTotalBytes) return {PartFault::TotalTooLarge, {}};
  // A stored part is its bytes as they are.
  const bool sizesAgree = deflated ? stat.size <= stat.comp_size * kMaxDeflateRatio + 64 : stat.size == stat.comp_size;
  if (stat.comp_size > limits_.maxFileBytes || !sizesAgree) return {PartFault::SizesDisagree, {}};

  zip_file_t* file = zip_fopen_index(archive_->zip, entry, ZIP_FL_COMPRESSED);
  if (!file) return {PartFault::Unreadable, {}};
  std::string packed(static_cast<std::size_t>(stat.comp_size), '\0');
  const zip_int64_t got = zip_fread(file, packed.data(), packed.size());
  const bool closed = zip_fclose(file) == 0;
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.comp_size || !closed) return {PartFault::Incomplete, {}};

  std::string out;
  if (deflated) {
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return {PartFault::OutOfMemory, {}};
    out.assign(static_cast<std::size_t>(stat.size), '\0');
    std::size_t unpacked = 0;
    if (libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(), out.size(),
                                      &unpacked) != LIBDEFLATE_SUCCESS ||
        unpacked != out.size())
      return {PartFault::Corrupt, {}};
  } else {
    out = std::move(packed);
  }
  if (libdeflate_crc32(0, out.data(), out.size()) != stat.crc) return {PartFault::Corrupt, {}};
  totalRead_ += out.size();
  return {PartFault::None, std::move(out)};
}

}  // namespace tallowin::files::package
