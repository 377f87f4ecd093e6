#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Grid.h"
#include "engine/Reference.h"

namespace tallowin::fuzz {

// The first byte of a fuzz input says how to read the rest: bit 0 the notation
// (0 A1, 1 R1C1), bits 1-3 the origin's row and bits 4-6 its column, from the
// tables below, which cover the usual score-sheet cells and the grid's edges.
// A seed file that starts with '0' is read in A1 from F11, with '1' in R1C1
// from F11.
struct FuzzInput {
  engine::Notation notation = engine::Notation::A1;
  engine::CellPos origin;
  std::string_view text;
};

inline FuzzInput splitFuzzInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<std::int32_t, 8> kRows = {
      11, 1, 2, 3, 42, 65'536, engine::kMaxRows - 1, engine::kMaxRows};
  static constexpr std::array<std::int32_t, 8> kCols = {7, 1, 2, 6, 26, 256, engine::kMaxCols - 1, engine::kMaxCols};
  FuzzInput input;
  if (size == 0) return input;
  const unsigned selector = data[0];
  input.notation = (selector & 1U) != 0 ? engine::Notation::R1C1 : engine::Notation::A1;
  input.origin = {kRows[(selector >> 1U) & 7U], kCols[(selector >> 4U) & 7U]};
  input.text = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  return input;
}

}  // namespace tallowin::fuzz
