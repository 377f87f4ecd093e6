#include "files/package/ZipReader.h"

#include <libdeflate.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "files/package/ZipMemoryFile.h"

namespace tallowin::files::package {
namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The methods a part may be packed with, as a zip's entry names them.
constexpr unsigned long kStored = 0;
constexpr unsigned long kDeflated = 8;
constexpr unsigned long kEncryptedFlag = 1;

// Deflate can shrink data at most about 1032 to 1: a part that claims to
// unpack to more than that is damaged (or hostile), whatever it holds.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Why minizip could not open the bytes, told from the bytes themselves: a
// zip ends with its directory's end record, and begins with an entry.
OpenFault openFault(std::string_view bytes) {
  constexpr std::string_view kEndRecord("PK\x05\x06", 4);
  constexpr std::size_t kEndSearch = 0xFFFF + 22;  // the longest comment and the record
  const std::string_view tail = bytes.substr(bytes.size() - std::min(bytes.size(), kEndSearch));
  if (tail.find(kEndRecord) != std::string_view::npos) return OpenFault::Inconsistent;
  if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return OpenFault::CutShort;
  return OpenFault::NotZip;
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

}  // namespace

struct ZipReader::Archive {
  explicit Archive(std::string_view bytes) : file(ZipMemoryFile::reading(bytes)) {}
  ~Archive() {
    if (zip) unzClose(zip);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // What the directory says of one entry, and where it is.
  struct Entry {
    std::string name;
    unz64_file_pos position{};
    unz_file_info64 facts{};
  };
  ZipMemoryFile file;
  unzFile zip = nullptr;
  std::vector<Entry> entries;
  // Each entry under its name in lower case, sorted: found without regard
  // to case by the key, exactly by the key and then the name itself.
  std::vector<std::pair<std::string, std::size_t>> index;
};

ZipReader::ZipReader(std::unique_ptr<Archive> archive, const ZipLimits& limits)
    : archive_(std::move(archive)), limits_(limits) {}
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

// minizip reads the directory at the end of the zip; it does not look at an
// entry's own (local) header until the entry is read, and then compares only
// what reading needs (method, sizes, checksum, name length), so a zip whose
// local headers disagree in a version or a time is read by its directory,
// as other programs read it.
std::variant<ZipReader, OpenFault> ZipReader::open(std::string_view bytes, const ZipLimits& limits) {
  if (bytes.size() > limits.maxFileBytes) return OpenFault::TooLarge;
  auto archive = std::make_unique<Archive>(bytes);
  zlib_filefunc64_def functions = archive->file.functions();
  archive->zip = unzOpen2_64("", &functions);
  if (!archive->zip) return openFault(bytes);

  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive->zip, &global) != UNZ_OK) return OpenFault::EntriesUnknown;
  if (global.number_entry > limits.maxParts) return OpenFault::TooManyParts;
  ZipReader reader(std::move(archive), limits);
  Archive& zip = *reader.archive_;
  for (int status = unzGoToFirstFile(zip.zip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(zip.zip)) {
    if (status != UNZ_OK) return OpenFault::Unreadable;
    Archive::Entry entry;
    if (unzGetCurrentFileInfo64(zip.zip, &entry.facts, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return OpenFault::Unreadable;
    entry.name.resize(entry.facts.size_filename);
    if (unzGetCurrentFileInfo64(zip.zip, nullptr, entry.name.data(), static_cast<uLong>(entry.name.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK ||
        unzGetFilePos64(zip.zip, &entry.position) != UNZ_OK)
      return OpenFault::Unreadable;
    reader.names_.push_back(entry.name);
    zip.index.emplace_back(lowerAscii(entry.name), zip.entries.size());
    zip.entries.push_back(std::move(entry));
  }
  std::sort(zip.index.begin(), zip.index.end());
  return reader;
}

std::ptrdiff_t ZipReader::find(std::string_view partName, NameMatch match) const {
  if (partName.starts_with('/')) partName.remove_prefix(1);
  const std::string key = lowerAscii(partName);
  const auto& index = archive_->index;
  auto it = std::lower_bound(index.begin(), index.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  for (; it != index.end() && it->first == key; ++it) {
    if (match == NameMatch::Exact && archive_->entries[it->second].name != partName) continue;
    return static_cast<std::ptrdiff_t>(it->second);
  }
  return -1;
}

bool ZipReader::has(std::string_view partName, NameMatch match) const { return find(partName, match) >= 0; }

ZipPart ZipReader::read(std::string_view partName, NameMatch match, std::size_t maxBytes) {
  const std::ptrdiff_t found = find(partName, match);
  if (found < 0) return {PartFault::Missing, {}};
  Archive::Entry& entry = archive_->entries[static_cast<std::size_t>(found)];
  const unz_file_info64& facts = entry.facts;

  const bool encrypted = (facts.flag & kEncryptedFlag) != 0;
  const bool deflated = facts.compression_method == kDeflated;
  if (encrypted || (!deflated && facts.compression_method != kStored)) return {PartFault::Unsupported, {}};
  if (facts.uncompressed_size > std::min(maxBytes, limits_.maxPartBytes)) return {PartFault::TooLarge, {}};
  if (totalRead_ + facts.uncompressed_size > limits_.maxTotalBytes) return {PartFault::TotalTooLarge, {}};
  // A stored part is its bytes as they are.
  const bool sizesAgree = deflated ? facts.uncompressed_size <= facts.compressed_size * kMaxDeflateRatio + 64
                                   : facts.uncompressed_size == facts.compressed_size;
  if (facts.compressed_size > limits_.maxFileBytes || facts.compressed_size > INT_MAX || !sizesAgree)
    return {PartFault::SizesDisagree, {}};

  // minizip finds the entry and checks its own header against the
  // directory; the bytes as stored are then taken where it says they
  // start, straight from the zip in memory, and unpacked in one call.
  unzFile zip = archive_->zip;
  int method = 0;
  int level = 0;
  if (unzGoToFilePos64(zip, &entry.position) != UNZ_OK || unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
    return {PartFault::Unreadable, {}};
  const std::uint64_t start = unzGetCurrentFileZStreamPos64(zip);
  const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  const std::string_view bytes = archive_->file.bytesRead();
  if (!closed || start > bytes.size() || facts.compressed_size > bytes.size() - start)
    return {PartFault::Incomplete, {}};
  const std::string_view packed =
      bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(facts.compressed_size));

  std::string out;
  if (deflated) {
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return {PartFault::OutOfMemory, {}};
    out.assign(static_cast<std::size_t>(facts.uncompressed_size), '\0');
    std::size_t unpacked = 0;
    if (libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(), out.size(),
                                      &unpacked) != LIBDEFLATE_SUCCESS ||
        unpacked != out.size())
      return {PartFault::Corrupt, {}};
  } else {
    out.assign(packed);
  }
  if (libdeflate_crc32(0, out.data(), out.size()) != facts.crc) return {PartFault::Corrupt, {}};
  totalRead_ += out.size();
  return {PartFault::None, std::move(out)};
}

}  // namespace tallowin::files::package
