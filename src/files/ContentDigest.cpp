#include "files/ContentDigest.h"

#include <openssl/sha.h>

namespace tallowin::files {

ContentDigest digestOf(std::string_view bytes) {
  ContentDigest digest;
  digest.size = static_cast<std::int64_t>(bytes.size());
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.sha256.data());
  return digest;
}

}  // namespace tallowin::files
