#include "files/sources/CompoundFile.h"

#include "engine/TextUtil.h"

namespace tallowin::files {
namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFF9;  // higher numbers mark ends and table sectors
constexpr std::uint8_t kStreamEntry = 2;
constexpr std::uint8_t kRootEntry = 5;

std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8U);
}

std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16U;
}

std::vector<std::uint32_t> asNumbers(std::string_view bytes) {
  std::vector<std::uint32_t> numbers;
  numbers.reserve(bytes.size() / 4);
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) numbers.push_back(u32(bytes, at));
  return numbers;
}

}  // namespace

std::optional<CompoundFile> CompoundFile::open(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  CompoundFile file(bytes);
  if (!file.readHeaderAndTables()) return std::nullopt;
  return file;
}

bool CompoundFile::readHeaderAndTables() {
  sectorShift_ = u16(bytes_, 0x1E);
  miniSectorShift_ = u16(bytes_, 0x20);
  if ((sectorShift_ != 9 && sectorShift_ != 12) || miniSectorShift_ != 6) return false;
  const std::size_t sectorSize = std::size_t{1} << sectorShift_;
  // Sector n starts at (n + 1) * sectorSize: the first sector's room holds
  // the header. A last sector cut short still counts: some programs do not
  // pad the file to a whole sector.
  sectorCount_ = (bytes_.size() - 1) / sectorSize;
  miniStreamCutoff_ = u32(bytes_, 0x38);

  // The sectors of the allocation table: 109 listed in the header, then in
  // a chain of further list sectors.
  std::vector<std::uint32_t> fatSectors;
  for (std::size_t i = 0; i < kHeaderFatEntries; ++i) {
    const std::uint32_t sector = u32(bytes_, 0x4C + 4 * i);
    if (sector <= kLastRegularSector) fatSectors.push_back(sector);
  }
  std::uint32_t listSector = u32(bytes_, 0x44);
  for (std::uint64_t steps = 0; listSector <= kLastRegularSector; ++steps) {
    if (listSector >= sectorCount_ || steps > sectorCount_) return false;
    const auto list = asNumbers(bytes_.substr((listSector + 1ULL) * sectorSize, sectorSize));
    if (list.empty()) return false;
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i] <= kLastRegularSector) fatSectors.push_back(list[i]);
    listSector = list.back();
    if (fatSectors.size() > sectorCount_) return false;
  }
  if (fatSectors.size() > sectorCount_) return false;
  for (const std::uint32_t sector : fatSectors) {
    if (sector >= sectorCount_) return false;
    const auto part = asNumbers(bytes_.substr((sector + 1ULL) * sectorSize, sectorSize));
    fat_.insert(fat_.end(), part.begin(), part.end());
  }

  const auto directory = readChain(u32(bytes_, 0x30), UINT64_MAX);
  if (!directory) return false;
  for (std::size_t at = 0; at + kEntrySize <= directory->size(); at += kEntrySize) {
    const std::string_view raw = std::string_view(*directory).substr(at, kEntrySize);
    Entry entry;
    const std::size_t nameBytes = std::min<std::size_t>(u16(raw, 0x40), 64);
    for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
      const std::uint16_t unit = u16(raw, i);
      if (unit == 0) break;
      entry.name += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    entry.type = static_cast<std::uint8_t>(raw[0x42]);
    entry.left = u32(raw, 0x44);
    entry.right = u32(raw, 0x48);
    entry.child = u32(raw, 0x4C);
    entry.start = u32(raw, 0x74);
    entry.size =
        static_cast<std::uint64_t>(u32(raw, 0x78)) | (sectorShift_ == 12 ? std::uint64_t{u32(raw, 0x7C)} << 32U : 0);
    entries_.push_back(std::move(entry));
  }
  if (entries_.empty() || entries_.front().type != kRootEntry) return false;

  // Small streams live in the mini stream, itself the root entry's chain.
  if (auto mini = readChain(entries_.front().start, entries_.front().size)) miniStream_ = std::move(*mini);
  if (auto table = readChain(u32(bytes_, 0x3C), UINT64_MAX)) miniFat_ = asNumbers(*table);
  return true;
}

std::optional<std::string> CompoundFile::readChain(std::uint32_t start, std::uint64_t size) const {
  const std::size_t sectorSize = std::size_t{1} << sectorShift_;
  if (size != UINT64_MAX && size > bytes_.size()) return std::nullopt;
  std::string data;
  std::uint32_t sector = start;
  for (std::uint64_t steps = 0; sector <= kLastRegularSector; ++steps) {
    if (sector >= sectorCount_ || sector >= fat_.size() || steps > sectorCount_) return std::nullopt;
    data.append(bytes_.substr((sector + 1ULL) * sectorSize, sectorSize));
    if (size != UINT64_MAX && data.size() >= size) break;
    sector = fat_[sector];
  }
  if (size != UINT64_MAX) {
    if (data.size() < size) return std::nullopt;
    data.resize(size);
  }
  return data;
}

std::optional<std::string> CompoundFile::readMiniChain(std::uint32_t start, std::uint64_t size) const {
  const std::size_t miniSize = std::size_t{1} << miniSectorShift_;
  const std::uint64_t miniCount = miniStream_.size() / miniSize;
  std::string data;
  std::uint32_t sector = start;
  for (std::uint64_t steps = 0; data.size() < size; ++steps) {
    if (sector > kLastRegularSector || sector >= miniCount || sector >= miniFat_.size() || steps > miniCount)
      return std::nullopt;
    data.append(std::string_view(miniStream_).substr(sector * miniSize, miniSize));
    sector = miniFat_[sector];
  }
  data.resize(size);
  return data;
}

const CompoundFile::Entry* CompoundFile::find(std::string_view name) const {
  // The root's children: its child and, from there, the left and right
  // siblings. A damaged tree may point back; each entry is visited once.
  std::vector<bool> visited(entries_.size(), false);
  std::vector<std::uint32_t> toVisit = {entries_.front().child};
  while (!toVisit.empty()) {
    const std::uint32_t index = toVisit.back();
    toVisit.pop_back();
    if (index >= entries_.size() || visited[index]) continue;
    visited[index] = true;
    const Entry& entry = entries_[index];
    if (entry.type == kStreamEntry && engine::equalsIgnoreAsciiCase(entry.name, name)) return &entry;
    toVisit.push_back(entry.left);
    toVisit.push_back(entry.right);
  }
  return nullptr;
}

bool CompoundFile::hasStream(std::string_view name) const { return find(name) != nullptr; }

std::optional<std::string> CompoundFile::stream(std::string_view name) const {
  const Entry* entry = find(name);
  if (!entry) return std::nullopt;
  if (entry->size < miniStreamCutoff_) return readMiniChain(entry->start, entry->size);
  return readChain(entry->start, entry->size);
}

}  // namespace tallowin::files
