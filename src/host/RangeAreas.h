#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/Grid.h"

namespace tallowin::host {

// The areas of a Range. Nearly every range is one area (a cell, a block), so
// that one is held inline and a list is only allocated for several: naming a
// cell costs no trip to the heap.
class RangeAreas {
 public:
  using value_type = engine::Area;
  using const_iterator = const engine::Area*;

  explicit RangeAreas(const engine::Area& area) : single_(area) {}
  explicit RangeAreas(std::vector<engine::Area> areas) {  // at least one (Range checks)
    if (areas.size() == 1)
      single_ = areas.front();
    else
      many_ = std::move(areas);
  }

  const engine::Area* data() const { return many_.empty() ? &single_ : many_.data(); }
  std::size_t size() const { return many_.empty() ? 1 : many_.size(); }
  bool empty() const { return false; }  // a range has at least one area
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size(); }
  const engine::Area& front() const { return *data(); }
  const engine::Area& operator[](std::size_t i) const { return data()[i]; }

  operator std::span<const engine::Area>() const { return {data(), size()}; }
  operator std::vector<engine::Area>() const { return {begin(), end()}; }

  bool operator==(const RangeAreas& other) const {
    return size() == other.size() && std::equal(begin(), end(), other.begin());
  }

 private:
  engine::Area single_{};
  std::vector<engine::Area> many_;  // empty when there is one area
};

}  // namespace tallowin::host
