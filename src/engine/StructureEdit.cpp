#include "engine/StructureEdit.h"

#include <algorithm>

namespace tallowin::engine {

StructureEdit::Axis StructureEdit::axis() const {
  Axis a;
  switch (kind) {
    case Kind::InsertRows:
    case Kind::DeleteRows:
    case Kind::InsertCellsDown:
    case Kind::DeleteCellsUp:
      a.alongRows = true;
      a.first = area.top;
      a.last = area.bottom;
      a.bandFirst = area.left;
      a.bandLast = area.right;
      a.gridEnd = kMaxRows;
      break;
    case Kind::InsertColumns:
    case Kind::DeleteColumns:
    case Kind::InsertCellsRight:
    case Kind::DeleteCellsLeft:
      a.alongRows = false;
      a.first = area.left;
      a.last = area.right;
      a.bandFirst = area.top;
      a.bandLast = area.bottom;
      a.gridEnd = kMaxCols;
      break;
  }
  a.insert = kind == Kind::InsertRows || kind == Kind::InsertColumns || kind == Kind::InsertCellsDown ||
             kind == Kind::InsertCellsRight;
  if (kind == Kind::InsertRows || kind == Kind::DeleteRows) {
    a.bandFirst = 1;
    a.bandLast = kMaxCols;
  } else if (kind == Kind::InsertColumns || kind == Kind::DeleteColumns) {
    a.bandFirst = 1;
    a.bandLast = kMaxRows;
  }
  return a;
}

bool StructureEdit::isWholeLines() const {
  return kind == Kind::InsertRows || kind == Kind::DeleteRows || kind == Kind::InsertColumns ||
         kind == Kind::DeleteColumns;
}

std::optional<std::int32_t> StructureEdit::formatSource() const {
  const Axis a = axis();
  if (!a.insert || a.first == 1) return std::nullopt;
  return a.first - 1;
}

// A single cell moves exactly as a reference to it does, so both questions
// have one answer.
std::optional<CellPos> StructureEdit::moveCell(CellPos pos) const {
  const auto moved = adjustArea(Area::cell(pos));
  if (!moved) return std::nullopt;
  return moved->topLeft();
}

std::optional<Area> StructureEdit::adjustArea(const Area& named) const {
  const Axis a = axis();
  // Whole columns span every row, so no row edit changes what they name; the
  // same holds for whole rows and column edits.
  if (a.alongRows ? named.isWholeColumns() : named.isWholeRows()) return named;
  // Only a reference lying entirely within the moved band follows the edit;
  // one that is partly outside stays as written.
  const std::int32_t crossFirst = a.alongRows ? named.left : named.top;
  const std::int32_t crossLast = a.alongRows ? named.right : named.bottom;
  if (crossFirst < a.bandFirst || crossLast > a.bandLast) return named;

  std::int64_t first = a.alongRows ? named.top : named.left;
  std::int64_t last = a.alongRows ? named.bottom : named.right;
  const std::int32_t n = a.count();
  if (a.insert) {
    if (a.first <= first) {  // inserted before (or at) the area: it shifts
      first += n;
      last += n;
    } else if (a.first <= last) {  // inserted inside: it grows
      last += n;
    }
    if (first > a.gridEnd) return std::nullopt;  // pushed off the grid as a whole
    last = std::min<std::int64_t>(last, a.gridEnd);
  } else {
    if (a.last < first) {
      first -= n;
      last -= n;
    } else if (a.first <= last) {
      if (a.first <= first && a.last >= last) return std::nullopt;  // all of it deleted
      first = std::min<std::int64_t>(first, a.first);
      last = last > a.last ? last - n : a.first - 1;
    }
  }

  Area out = named;
  (a.alongRows ? out.top : out.left) = static_cast<std::int32_t>(first);
  (a.alongRows ? out.bottom : out.right) = static_cast<std::int32_t>(last);
  return out;
}

std::optional<Area> StructureEdit::moveBlock(const Area& block) const {
  const Axis a = axis();
  const std::int32_t crossFirst = a.alongRows ? block.left : block.top;
  const std::int32_t crossLast = a.alongRows ? block.right : block.bottom;
  const std::int32_t first = a.alongRows ? block.top : block.left;
  const std::int32_t last = a.alongRows ? block.bottom : block.right;
  // Beside the band that moves, or before the lines inserted or deleted.
  if (crossLast < a.bandFirst || crossFirst > a.bandLast || last < a.first) return block;
  // Partly in the band: some of its cells move and the others stay.
  if (crossFirst < a.bandFirst || crossLast > a.bandLast) return std::nullopt;
  std::int64_t shift = 0;
  if (a.insert) {
    if (first < a.first) return std::nullopt;  // lines inserted inside it
    shift = a.count();
  } else {
    if (first <= a.last) return std::nullopt;  // some of its lines deleted
    shift = -std::int64_t{a.count()};
  }
  if (last + shift > a.gridEnd) return std::nullopt;
  Area out = block;
  (a.alongRows ? out.top : out.left) = static_cast<std::int32_t>(first + shift);
  (a.alongRows ? out.bottom : out.right) = static_cast<std::int32_t>(last + shift);
  return out;
}

}  // namespace tallowin::engine
