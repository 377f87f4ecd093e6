#include "files/ContentDigest.h"

#include <nettle/sha2.h>

namespace tallowin::files {

ContentDigest digestOf(std::string_view bytes) {
  ContentDigest digest;
  digest.size = static_cast<std::int64_t>(bytes.size());
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  sha256_digest(&context, digest.sha256.size(), digest.sha256.data());
  return digest;
}

}  // namespace tallowin::files
