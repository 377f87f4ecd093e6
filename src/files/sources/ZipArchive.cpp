#include "files/sources/ZipArchive.h"

#include <zip.h>

namespace tallowin::files {

struct ZipArchive::Handle {
  zip_t* archive = nullptr;
  ~Handle() {
    if (archive) zip_discard(archive);
  }
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::open(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return std::nullopt;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source);  // still ours when the open failed
    return std::nullopt;
  }
  auto handle = std::make_unique<Handle>();
  handle->archive = archive;
  return ZipArchive(std::move(handle));
}

bool ZipArchive::contains(const std::string& name, bool ignoreCase) const {
  return zip_name_locate(handle_->archive, name.c_str(), ignoreCase ? ZIP_FL_NOCASE : 0) >= 0;
}

ZipArchive::Part ZipArchive::read(const std::string& name, std::size_t limit) const {
  const zip_int64_t index = zip_name_locate(handle_->archive, name.c_str(), 0);
  if (index < 0) return {Outcome::Missing, {}};
  const auto entry = static_cast<zip_uint64_t>(index);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(handle_->archive, entry, 0, &stat) != 0) return {Outcome::Damaged, {}};
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit) return {Outcome::TooLarge, {}};

  zip_file_t* file = zip_fopen_index(handle_->archive, entry, 0);
  if (!file) return {Outcome::Damaged, {}};
  // The size in the directory may lie: read no more than the limit and one
  // byte, whatever it says.
  std::string bytes;
  char buffer[64 * 1024];
  bool failed = false;
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      zip_fclose(file);
      return {Outcome::TooLarge, {}};
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (zip_fclose(file) != 0) failed = true;
  if (failed) return {Outcome::Damaged, {}};
  return {Outcome::Read, std::move(bytes)};
}

}  // namespace tallowin::files
