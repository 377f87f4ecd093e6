#include "host/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/AreaStyles.h"
#include "engine/TextUtil.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::Area;
using engine::CellPos;
using engine::Edge;

constexpr std::array<ConstantPair<engine::LineStyle>, 8> kLineStyles{{
    {xlLineStyleNone, engine::LineStyle::None},
    {xlContinuous, engine::LineStyle::Continuous},
    {xlDash, engine::LineStyle::Dash},
    {xlDashDot, engine::LineStyle::DashDot},
    {xlDashDotDot, engine::LineStyle::DashDotDot},
    {xlDot, engine::LineStyle::Dot},
    {xlDouble, engine::LineStyle::Double},
    {xlSlantDashDot, engine::LineStyle::SlantDashDot},
}};

constexpr std::array<ConstantPair<engine::BorderWeight>, 4> kWeights{{
    {xlHairline, engine::BorderWeight::Hairline},
    {xlThin, engine::BorderWeight::Thin},
    {xlMedium, engine::BorderWeight::Medium},
    {xlThick, engine::BorderWeight::Thick},
}};

constexpr int kFirstPaletteColor = 1;
constexpr int kLastPaletteColor = 56;
constexpr std::size_t kMaxFontNameLength = 31;
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 409;
// Lines set cell by cell store both cells of each line; beyond this many
// cells on one side the range must be whole rows or columns.
constexpr std::int64_t kMaxLineCells = 1'048'576;

// ---- one line: what a property setter does to it ----

using LineChange = std::function<engine::Border(const engine::Border&)>;

bool hasLine(const engine::Border& line) { return line.style != engine::LineStyle::None; }

// The line as it is, or a new continuous thin line in the automatic colour.
engine::Border drawn(const engine::Border& line) {
  return hasLine(line)
             ? line
             : engine::Border{engine::LineStyle::Continuous, engine::BorderWeight::Thin, engine::kAutomaticColor};
}

LineChange lineStyleChange(int style) {
  const std::optional<engine::LineStyle> wanted = engineValueOf(kLineStyles, style);
  if (!wanted) throw Error(kRefused, "不能设置 Border 类的 LineStyle 属性：" + std::to_string(style) + " 不是线型");
  return [wanted = *wanted](const engine::Border& line) {
    if (wanted == engine::LineStyle::None) return engine::Border{};
    engine::Border next = hasLine(line) ? line : engine::Border{};
    next.style = wanted;
    return next;
  };
}

LineChange weightChange(int weight) {
  const std::optional<engine::BorderWeight> wanted = engineValueOf(kWeights, weight);
  if (!wanted) throw Error(kRefused, "不能设置 Border 类的 Weight 属性：" + std::to_string(weight) + " 不是线的粗细");
  return [wanted = *wanted](const engine::Border& line) {
    engine::Border next = drawn(line);
    next.weight = wanted;
    return next;
  };
}

LineChange colorIndexChange(int colorIndex) {
  if (colorIndex == xlColorIndexNone) return [](const engine::Border&) { return engine::Border{}; };
  if (colorIndex != xlColorIndexAutomatic && (colorIndex < kFirstPaletteColor || colorIndex > kLastPaletteColor))
    throw Error(kRefused, "不能设置 Border 类的 ColorIndex 属性：颜色编号须在 1 到 56 之间，或为自动、无");
  return [colorIndex](const engine::Border& line) {
    engine::Border next = drawn(line);
    next.colorIndex = colorIndex;
    return next;
  };
}

// ---- where the lines of a border index lie ----

Edge opposite(Edge edge) {
  switch (edge) {
    case Edge::Left: return Edge::Right;
    case Edge::Right: return Edge::Left;
    case Edge::Top: return Edge::Bottom;
    case Edge::Bottom: return Edge::Top;
  }
  return edge;
}

// The cells across `edge` of the cells of `area`, if they are on the grid.
std::optional<Area> acrossArea(const Area& area, Edge edge) {
  const std::int32_t rows = edge == Edge::Top ? -1 : edge == Edge::Bottom ? 1 : 0;
  const std::int32_t cols = edge == Edge::Left ? -1 : edge == Edge::Right ? 1 : 0;
  const Area moved{area.top + rows, area.left + cols, area.bottom + rows, area.right + cols};
  if (!engine::isValidArea(moved)) return std::nullopt;
  return moved;
}

std::optional<CellPos> acrossCell(CellPos pos, Edge edge) {
  const std::optional<Area> moved = acrossArea(Area::cell(pos), edge);
  if (!moved) return std::nullopt;
  return moved->topLeft();
}

// A set of parallel lines: the cells on one side of them and their edge on
// the lines. The cells across those edges are the other side.
struct LineRun {
  Area cells;
  Edge edge;
};

// The lines of one border index in an area; none for the inside lines of a
// single column or row.
std::optional<LineRun> runOf(const Area& a, XlBordersIndex index) {
  switch (index) {
    case xlEdgeLeft: return LineRun{{a.top, a.left, a.bottom, a.left}, Edge::Left};
    case xlEdgeTop: return LineRun{{a.top, a.left, a.top, a.right}, Edge::Top};
    case xlEdgeBottom: return LineRun{{a.bottom, a.left, a.bottom, a.right}, Edge::Bottom};
    case xlEdgeRight: return LineRun{{a.top, a.right, a.bottom, a.right}, Edge::Right};
    case xlInsideVertical:
      if (a.left == a.right) return std::nullopt;
      return LineRun{{a.top, a.left, a.bottom, a.right - 1}, Edge::Right};
    case xlInsideHorizontal:
      if (a.top == a.bottom) return std::nullopt;
      return LineRun{{a.top, a.left, a.bottom - 1, a.right}, Edge::Bottom};
    case xlDiagonalDown:
    case xlDiagonalUp: break;
  }
  return std::nullopt;
}

// The line on `edge` of a cell: the cell's own, else the one the cell across
// that edge holds on its facing edge.
engine::Border lineAt(const engine::Sheet& sheet, CellPos pos, Edge edge) {
  const engine::Border& own = sheet.formatAt(pos).border(edge);
  if (hasLine(own)) return own;
  if (std::optional<CellPos> other = acrossCell(pos, edge)) return sheet.formatAt(*other).border(opposite(edge));
  return own;
}

// A style with one edge changed, remembered per distinct input: a block of
// cells shares few styles, so each is looked up and interned once. So few
// that a flat list searched from the newest is cheaper than a tree.
class EdgeRestyler {
 public:
  explicit EdgeRestyler(engine::StyleTable& styles) : styles_(styles) {}

  engine::StyleId operator()(engine::StyleId old, Edge edge, const engine::Border& line) {
    const Key key{old, edge, line};
    for (auto it = restyled_.rbegin(); it != restyled_.rend(); ++it)
      if (it->first == key) return it->second;
    engine::CellFormat format = styles_.get(old);
    format.border(edge) = line;
    restyled_.emplace_back(key, styles_.intern(format));
    return restyled_.back().second;
  }

 private:
  struct Key {
    engine::StyleId old;
    Edge edge;
    engine::Border line;
    bool operator==(const Key&) const = default;
  };
  engine::StyleTable& styles_;
  std::vector<std::pair<Key, engine::StyleId>> restyled_;
};

Area spanOf(const Area& a, const std::optional<Area>& b) {
  if (!b) return a;
  return {std::min(a.top, b->top), std::min(a.left, b->left), std::max(a.bottom, b->bottom),
          std::max(a.right, b->right)};
}

void changeRun(engine::Sheet& sheet, const LineRun& run, const LineChange& change) {
  const std::optional<Area> other = acrossArea(run.cells, run.edge);
  const Edge facing = opposite(run.edge);
  if (run.cells.isWholeRows() || run.cells.isWholeColumns()) {
    // Lines along whole rows or columns go into the row and column formats:
    // each side takes the change on its own edge.
    auto onEdge = [&change](Edge edge) {
      return [&change, edge](engine::CellFormat& format) { format.border(edge) = change(format.border(edge)); };
    };
    sheet.applyFormat(run.cells, onEdge(run.edge));
    if (other) sheet.applyFormat(*other, onEdge(facing));
    return;
  }
  if (run.cells.cellCount() > kMaxLineCells) throw Error(kRefused, "要设置边框的区域太大");
  // A line between two cells is kept once, on the cell being formatted: the
  // neighbour's facing edge is cleared where it holds one, and a neighbour
  // that holds nothing is not touched (it is not stored for the line, so it
  // does not join the used range). Each line is read as it was before the
  // change: a cell's edge on the run and its neighbour's facing edge belong
  // to that one line alone.
  engine::StyleTable& table = sheet.workbook().styles();
  engine::AreaStyles styles(sheet, spanOf(run.cells, other));
  EdgeRestyler restyle(table);
  const std::int32_t downward = other ? other->top - run.cells.top : 0;
  const std::int32_t rightward = other ? other->left - run.cells.left : 0;
  // Neighbouring cells mostly repeat the styles of the cells before them:
  // then they take the same result without computing it again.
  struct Step {
    engine::StyleId own, theirs, ownNow, theirsNow;
    bool operator==(const Step&) const = default;
  };
  // No cell holds this style, so the first cell always computes its result.
  constexpr engine::StyleId kNone = std::numeric_limits<engine::StyleId>::max();
  Step last{kNone, kNone, kNone, kNone};
  const bool across = other.has_value();
  engine::StyleId ownAfter = engine::kDefaultStyle;
  engine::StyleId theirsAfter = engine::kDefaultStyle;
  const std::int32_t shift = other ? downward : 0;
  for (std::int32_t c = run.cells.left; c <= run.cells.right; ++c) {
    const engine::StyleId* ownBefore = styles.beforeColumn(c, run.cells.top, run.cells.bottom).data();
    const std::span<engine::StyleId> ownColumn = styles.column(c, run.cells.top, run.cells.bottom);
    engine::StyleId* own = ownColumn.data();
    // Without cells across (the edge of the grid) the other side reads as
    // the own side and is left as it is.
    const std::int32_t theirCol = other ? c + rightward : c;
    const engine::StyleId* theirBefore =
        styles.beforeColumn(theirCol, run.cells.top + shift, run.cells.bottom + shift).data();
    engine::StyleId* theirs = styles.column(theirCol, run.cells.top + shift, run.cells.bottom + shift).data();
    for (std::size_t i = 0; i < ownColumn.size(); ++i) {
      const Step step{ownBefore[i], across ? theirBefore[i] : engine::kDefaultStyle, own[i],
                      across ? theirs[i] : engine::kDefaultStyle};
      if (step != last) {
        const engine::Border ownLine = table.get(step.own).border(run.edge);
        const engine::Border theirLine = across ? table.get(step.theirs).border(facing) : engine::Border{};
        ownAfter = restyle(step.ownNow, run.edge, change(hasLine(ownLine) ? ownLine : theirLine));
        theirsAfter = hasLine(theirLine) ? restyle(step.theirsNow, facing, engine::Border{}) : step.theirsNow;
        last = step;
      }
      own[i] = ownAfter;
      if (across) theirs[i] = theirsAfter;
    }
  }
  styles.write(sheet);
}

void changeLines(const host::Range& range, std::span<const XlBordersIndex> indexes, const LineChange& change) {
  Worksheet& sheet = range.Worksheet();
  sheet.checkFormattingCells();
  for (const Area& area : range.areas())
    for (XlBordersIndex index : indexes)
      if (std::optional<LineRun> run = runOf(area, index)) engineCall([&] { changeRun(sheet.engine(), *run, change); });
  sheet.Parent().changed();
}

const engine::CellFormat& firstFormat(const host::Range& range) {
  return range.Worksheet().engine().formatAt(range.topLeft());
}

}  // namespace

void applyCellFormat(const host::Range& range, const std::function<void(engine::CellFormat&)>& change) {
  Worksheet& sheet = range.Worksheet();
  sheet.checkFormattingCells();
  for (const Area& area : range.areas()) engineCall([&] { sheet.engine().applyFormat(area, change); });
  sheet.Parent().changed();
}

// ---- Font ----

std::string Font::Name() const { return firstFormat(range_).font.name; }

void Font::Name(std::string_view name) const {
  if (name.empty() || !engine::isValidUtf8(name) || engine::codePointCount(name) > kMaxFontNameLength)
    throw Error(kRefused, "不能设置 Font 类的 Name 属性：字体名称须有 1 到 31 个字符");
  applyCellFormat(range_, [&](engine::CellFormat& format) { format.font.name = std::string(name); });
}

double Font::Size() const { return firstFormat(range_).font.size; }

void Font::Size(double points) const {
  if (!std::isfinite(points) || points < kMinFontSize || points > kMaxFontSize)
    throw Error(kRefused, "不能设置 Font 类的 Size 属性：字号须在 1 到 409 磅之间");
  applyCellFormat(range_, [&](engine::CellFormat& format) { format.font.size = points; });
}

bool Font::Bold() const { return firstFormat(range_).font.bold; }

void Font::Bold(bool bold) const {
  applyCellFormat(range_, [&](engine::CellFormat& format) { format.font.bold = bold; });
}

bool Font::Italic() const { return firstFormat(range_).font.italic; }

void Font::Italic(bool italic) const {
  applyCellFormat(range_, [&](engine::CellFormat& format) { format.font.italic = italic; });
}

// ---- Border ----

Border::Border(host::Range range, XlBordersIndex index) : range_(std::move(range)), index_(index) {
  if (index == xlDiagonalDown || index == xlDiagonalUp) throw Error(kRefused, "不支持对角线边框");
  if (index < xlEdgeLeft || index > xlInsideHorizontal)
    throw Error(kRefused,
                "不能取得 Range 类的 Borders 属性：没有编号为 " + std::to_string(static_cast<int>(index)) + " 的边框");
}

namespace {

// What a Border reads: the line of the first area's first cell on the edge.
engine::Border firstLine(const host::Range& range, XlBordersIndex index) {
  const std::optional<LineRun> run = runOf(range.area(), index);
  if (!run) return {};
  return lineAt(range.Worksheet().engine(), run->cells.topLeft(), run->edge);
}

}  // namespace

int Border::LineStyle() const { return hostValueOf(kLineStyles, firstLine(range_, index_).style); }

void Border::LineStyle(int style) const { changeLines(range_, std::array{index_}, lineStyleChange(style)); }

int Border::Weight() const {
  const engine::Border line = firstLine(range_, index_);
  return hasLine(line) ? hostValueOf(kWeights, line.weight) : xlThin;
}

void Border::Weight(int weight) const { changeLines(range_, std::array{index_}, weightChange(weight)); }

int Border::ColorIndex() const {
  const engine::Border line = firstLine(range_, index_);
  return hasLine(line) ? line.colorIndex : xlColorIndexNone;
}

void Border::ColorIndex(int colorIndex) const { changeLines(range_, std::array{index_}, colorIndexChange(colorIndex)); }

// ---- Borders ----

namespace {

// Every edge of every cell: the outer edges and the lines inside.
constexpr std::array kAllLines{xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight, xlInsideVertical, xlInsideHorizontal};

}  // namespace

void Borders::LineStyle(int style) const { changeLines(range_, kAllLines, lineStyleChange(style)); }
void Borders::Weight(int weight) const { changeLines(range_, kAllLines, weightChange(weight)); }
void Borders::ColorIndex(int colorIndex) const { changeLines(range_, kAllLines, colorIndexChange(colorIndex)); }

}  // namespace tallowin::host
