#include "files/package/ZipMemoryFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tallowin::files::package {

zlib_filefunc64_def ZipMemoryFile::functions() {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = open;
  functions.zread_file = read;
  functions.zwrite_file = write;
  functions.ztell64_file = tell;
  functions.zseek64_file = seek;
  functions.zclose_file = close;
  functions.zerror_file = error;
  functions.opaque = this;
  return functions;
}

// The "file name" minizip passes is not used: the file is this object.
voidpf ZipMemoryFile::open(voidpf opaque, const void* /*name*/, int /*mode*/) {
  auto* file = static_cast<ZipMemoryFile*>(opaque);
  file->position_ = 0;
  return file;
}

uLong ZipMemoryFile::read(voidpf opaque, voidpf /*stream*/, void* buffer, uLong size) {
  auto* file = static_cast<ZipMemoryFile*>(opaque);
  const std::string_view bytes = file->bytes();
  if (file->position_ >= bytes.size()) return 0;
  const std::uint64_t n = std::min<std::uint64_t>(size, bytes.size() - file->position_);
  std::memcpy(buffer, bytes.data() + file->position_, static_cast<std::size_t>(n));
  file->position_ += n;
  return static_cast<uLong>(n);
}

// Writes over what is there (minizip goes back to fill in a local header's
// sizes) and past its end.
uLong ZipMemoryFile::write(voidpf opaque, voidpf /*stream*/, const void* buffer, uLong size) {
  auto* file = static_cast<ZipMemoryFile*>(opaque);
  if (!file->writing_ || file->failed_) return 0;
  try {
    const auto end = static_cast<std::size_t>(file->position_) + size;
    if (end > file->written_.size()) file->written_.resize(end);
    std::memcpy(file->written_.data() + file->position_, buffer, size);
  } catch (const std::bad_alloc&) {
    file->failed_ = true;
    return 0;
  }
  file->position_ += size;
  return size;
}

ZPOS64_T ZipMemoryFile::tell(voidpf opaque, voidpf /*stream*/) {
  return static_cast<ZipMemoryFile*>(opaque)->position_;
}

long ZipMemoryFile::seek(voidpf opaque, voidpf /*stream*/, ZPOS64_T offset, int origin) {
  auto* file = static_cast<ZipMemoryFile*>(opaque);
  const std::uint64_t size = file->bytes().size();
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = file->position_; break;
    case ZLIB_FILEFUNC_SEEK_END: base = size; break;
    default: return -1;
  }
  if (offset > size || base > size - offset) return -1;
  file->position_ = base + offset;
  return 0;
}

int ZipMemoryFile::close(voidpf /*opaque*/, voidpf /*stream*/) { return 0; }

int ZipMemoryFile::error(voidpf opaque, voidpf /*stream*/) {
  return static_cast<ZipMemoryFile*>(opaque)->failed_ ? 1 : 0;
}

}  // namespace tallowin::files::package
