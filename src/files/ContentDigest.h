#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tallowin::files {

// What a file held, small enough to keep: its size and its SHA-256. Two
// files with the same digest hold the same bytes, so a file whose time a
// backup or sync tool changed (or that it copied back) is known unchanged.
struct ContentDigest {
  std::int64_t size = 0;
  std::array<unsigned char, 32> sha256{};
  bool operator==(const ContentDigest&) const = default;
};

ContentDigest digestOf(std::string_view bytes);

}  // namespace tallowin::files
