// The marks every benchmark's class is filled with: a fixed linear
// congruential sequence, so each run measures the same class, with plenty of
// ties.
#pragma once

#include <cstdint>

namespace tallowin::bench {

// The largest class a workbook holds, and a term's worth of tests.
inline constexpr int kLargestClass = 997;
inline constexpr int kTermTests = 30;

class Marks {
 public:
  // Whole marks 0..150.
  double next() { return static_cast<double>(step() % 151); }
  // Whole and half marks 0..150.
  double nextHalf() { return static_cast<double>(step() % 301) / 2; }

 private:
  std::uint64_t step() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  std::uint64_t state_ = 20240901;
};

}  // namespace tallowin::bench
