#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tallowin::files::package {

// A zip held in memory as minizip sees a file: it reads a package from the
// bytes given, or writes one into a string, through the file functions of
// `functions()`. minizip calls no other I/O. Nothing here throws: a write
// that runs out of memory marks the file failed, which minizip asks after.
class ZipMemoryFile {
 public:
  static ZipMemoryFile reading(std::string_view bytes) { return ZipMemoryFile(bytes, false); }
  static ZipMemoryFile writing() { return ZipMemoryFile({}, true); }
  // minizip holds its address.
  ZipMemoryFile(const ZipMemoryFile&) = delete;
  ZipMemoryFile& operator=(const ZipMemoryFile&) = delete;

  // The functions minizip opens this file with; the file must outlive the
  // zip minizip makes of it.
  zlib_filefunc64_def functions();
  // The bytes a reading file was made over.
  std::string_view bytesRead() const { return read_; }
  // What was written, once minizip has closed the zip.
  std::string takeWritten() { return std::move(written_); }
  bool failed() const { return failed_; }

 private:
  ZipMemoryFile(std::string_view bytes, bool writing) : read_(bytes), writing_(writing) {}

  static voidpf open(voidpf opaque, const void* name, int mode);
  static uLong read(voidpf opaque, voidpf stream, void* buffer, uLong size);
  static uLong write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
  static ZPOS64_T tell(voidpf opaque, voidpf stream);
  static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
  static int close(voidpf opaque, voidpf stream);
  static int error(voidpf opaque, voidpf stream);

  std::string_view bytes() const { return writing_ ? std::string_view(written_) : read_; }

  std::string_view read_;
  std::string written_;
  bool writing_;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

}  // namespace tallowin::files::package
