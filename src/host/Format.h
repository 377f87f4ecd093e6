#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Format.h"
#include "host/Constants.h"
#include "host/Range.h"

namespace tallowin::host {

// Range.Font: the font of every cell of a range. Getters read the first cell,
// setters change all cells of all areas.
class Font {
 public:
  explicit Font(host::Range range) : range_(std::move(range)) {}

  std::string Name() const;
  // Refuses an empty name and one longer than 31 characters (the longest
  // font name the spreadsheet keeps).
  void Name(std::string_view name) const;
  double Size() const;
  // Points, 1 to 409.
  void Size(double points) const;
  bool Bold() const;
  void Bold(bool bold) const;
  bool Italic() const;
  void Italic(bool italic) const;

 private:
  host::Range range_;
};

// Range.Borders(index): one kind of line of a range. The outer edges
// (xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight) are those of each area;
// xlInsideVertical and xlInsideHorizontal are all the lines between its
// columns or rows. A line between two cells is one line: setting it sets the
// facing edges of both cells, so either cell reports it.
//
// An edge without a line reads LineStyle xlLineStyleNone, Weight xlThin and
// ColorIndex xlColorIndexNone. Setting Weight or ColorIndex on it draws a
// continuous line; LineStyle xlLineStyleNone or ColorIndex xlColorIndexNone
// removes the line.
class Border {
 public:
  // Raises 1004 for the diagonals (the engine keeps none) and for a number
  // that is no border index.
  Border(host::Range range, XlBordersIndex index);

  int LineStyle() const;
  void LineStyle(int style) const;  // XlLineStyle, or xlNone
  int Weight() const;
  void Weight(int weight) const;  // XlBorderWeight
  int ColorIndex() const;
  // 1 to 56, xlColorIndexAutomatic or xlColorIndexNone.
  void ColorIndex(int colorIndex) const;

 private:
  host::Range range_;
  XlBordersIndex index_;
};

// Range.Borders: all lines of a range at once, outer edges and inner lines,
// so every edge of every cell. Only the setters are kept: the add-in never
// reads the whole collection.
class Borders {
 public:
  explicit Borders(host::Range range) : range_(std::move(range)) {}

  host::Border Item(XlBordersIndex index) const { return host::Border(range_, index); }
  host::Border operator()(XlBordersIndex index) const { return Item(index); }

  void LineStyle(int style) const;
  void Weight(int weight) const;
  void ColorIndex(int colorIndex) const;

 private:
  host::Range range_;
};

// ---- for the host's own parts ----

// Changes the format of every cell of the range, after the protection check
// for formatting cells, and marks the workbook changed.
void applyCellFormat(const host::Range& range, const std::function<void(engine::CellFormat&)>& change);

// A host constant and the engine value it stands for. A table of these maps
// both ways, so each mapping is written once.
template <class EngineValue>
struct ConstantPair {
  int host;
  EngineValue engine;
};

template <class EngineValue, std::size_t N>
std::optional<EngineValue> engineValueOf(const std::array<ConstantPair<EngineValue>, N>& table, int host) {
  for (const ConstantPair<EngineValue>& pair : table)
    if (pair.host == host) return pair.engine;
  return std::nullopt;
}

template <class EngineValue, std::size_t N>
int hostValueOf(const std::array<ConstantPair<EngineValue>, N>& table, EngineValue engine) {
  for (const ConstantPair<EngineValue>& pair : table)
    if (pair.engine == engine) return pair.host;
  return table.front().host;  // every engine value is in its table
}

}  // namespace tallowin::host
