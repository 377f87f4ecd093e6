#include "engine/CellStore.h"

#include <algorithm>
#include <utility>

namespace tallowin::engine {

const Cell* CellStore::find(CellPos pos) const {
  auto col = columns_.find(pos.col);
  if (col == columns_.end()) return nullptr;
  const auto cell = std::as_const(col->second).find(pos.row);
  return cell == col->second.end() ? nullptr : &cell->second;
}

Cell* CellStore::find(CellPos pos) { return const_cast<Cell*>(std::as_const(*this).find(pos)); }

Cell& CellStore::obtain(CellPos pos) { return columns_[pos.col].obtain(pos.row); }

Cell& CellStore::obtain(CellPos pos, bool& added) { return columns_[pos.col].obtain(pos.row, added); }

void CellStore::erase(CellPos pos) {
  auto col = columns_.find(pos.col);
  if (col == columns_.end()) return;
  const auto cell = col->second.find(pos.row);
  if (cell != col->second.end()) col->second.erase(cell);
  if (col->second.empty()) columns_.erase(col);
}

std::size_t CellStore::size() const {
  std::size_t n = 0;
  for (const auto& [col, cells] : columns_) n += cells.size();
  return n;
}

std::optional<Area> CellStore::boundingArea() const {
  if (columns_.empty()) return std::nullopt;
  Area area{kMaxRows, columns_.begin()->first, 1, columns_.rbegin()->first};
  for (const auto& [col, cells] : columns_) {
    if (cells.empty()) continue;
    area.top = std::min(area.top, cells.begin()->first);
    area.bottom = std::max(area.bottom, cells.rbegin()->first);
  }
  return area;
}

}  // namespace tallowin::engine
