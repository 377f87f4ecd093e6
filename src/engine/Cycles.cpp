// Strongly connected components of the graph whose nodes are formula cells
// and whose edges go from a formula to the formulas in the areas it reads
// (Tarjan's algorithm, without recursion, so a long chain cannot exhaust
// the stack). A component of several cells, or a cell with an edge to
// itself, is a cycle.
#include "engine/Cycles.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/FormulaReads.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// Edges followed before giving up: a workbook of very many formulas each
// reading very many others is not searched further (its cycles then show
// #REF! as the evaluator finds them), so opening it never hangs.
constexpr std::uint64_t kMaxEdges = 50'000'000;

std::uint64_t cellKey(CellPos pos) {
  return (static_cast<std::uint64_t>(pos.row) << 16) | static_cast<std::uint64_t>(pos.col);
}

class CycleFinder {
 public:
  explicit CycleFinder(const Workbook& book) : book_(book) {}

  std::vector<CellAt> find() {
    collectFormulas();
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].index < 0 && !search(i)) return {};
    std::vector<CellAt> cells;
    for (const Node& node : nodes_)
      if (node.inCycle) cells.push_back(node.at);
    return cells;
  }

 private:
  struct Node {
    CellAt at;
    const Expr* formula = nullptr;
    std::vector<std::size_t> next;  // filled when first visited
    std::int64_t index = -1;
    std::int64_t lowLink = 0;
    bool onStack = false;
    bool inCycle = false;
  };

  void collectFormulas() {
    for (std::size_t s = 0; s < book_.sheetCount(); ++s) {
      const Sheet& sheet = book_.sheet(s);
      const auto used = sheet.usedArea();
      if (!used) continue;
      auto& byPos = index_[sheet.id()];
      sheet.forEachCell(*used, [&](CellPos pos, const Cell& cell) {
        if (!cell.formula) return;
        byPos.emplace(cellKey(pos), nodes_.size());
        nodes_.push_back(Node{{sheet.id(), pos}, cell.formula.get(), {}});
      });
    }
  }

  // The formula cells of an area, found once for each area asked for: a
  // filled-down column reads the same absolute area from every cell.
  const std::vector<std::size_t>& formulasIn(const Reference& ref) {
    const auto key = std::tuple{ref.sheet, ref.area.top, ref.area.left, ref.area.bottom, ref.area.right};
    if (auto found = areas_.find(key); found != areas_.end()) return found->second;
    std::vector<std::size_t> inside;
    const Sheet* sheet = book_.sheetById(ref.sheet);
    const auto byPos = index_.find(ref.sheet);
    if (sheet && byPos != index_.end()) {
      sheet->forEachCell(ref.area, [&](CellPos pos, const Cell& cell) {
        if (!cell.formula) return;
        if (auto node = byPos->second.find(cellKey(pos)); node != byPos->second.end()) inside.push_back(node->second);
      });
    }
    return areas_.emplace(key, std::move(inside)).first->second;
  }

  // False once the edges followed pass kMaxEdges.
  bool linkNode(std::size_t i) {
    Node& node = nodes_[i];
    const FormulaReads reads = formulaReads(book_, *node.formula, node.at.sheet, node.at.pos);
    for (const Reference& read : reads.areas) {
      const std::vector<std::size_t>& inside = formulasIn(read);
      edges_ += inside.size();
      if (edges_ > kMaxEdges) return false;
      nodes_[i].next.insert(nodes_[i].next.end(), inside.begin(), inside.end());
    }
    return true;
  }

  bool search(std::size_t root) {
    struct Frame {
      std::size_t node;
      std::size_t nextEdge;
    };
    std::vector<Frame> frames;
    auto visit = [&](std::size_t i) {
      nodes_[i].index = nodes_[i].lowLink = counter_++;
      nodes_[i].onStack = true;
      stack_.push_back(i);
      frames.push_back({i, 0});
      return linkNode(i);
    };
    if (!visit(root)) return false;
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const std::size_t v = frame.node;
      if (frame.nextEdge < nodes_[v].next.size()) {
        const std::size_t w = nodes_[v].next[frame.nextEdge++];
        if (w == v) nodes_[v].inCycle = true;  // reads itself
        if (nodes_[w].index < 0) {
          if (!visit(w)) return false;
        } else if (nodes_[w].onStack) {
          nodes_[v].lowLink = std::min(nodes_[v].lowLink, nodes_[w].index);
        }
        continue;
      }
      frames.pop_back();
      if (!frames.empty()) {
        Node& parent = nodes_[frames.back().node];
        parent.lowLink = std::min(parent.lowLink, nodes_[v].lowLink);
      }
      if (nodes_[v].lowLink != nodes_[v].index) continue;
      // v is the root of a component: the cells from it to the stack's top.
      const bool several = stack_.back() != v;
      while (true) {
        const std::size_t w = stack_.back();
        stack_.pop_back();
        nodes_[w].onStack = false;
        if (several) nodes_[w].inCycle = true;
        if (w == v) break;
      }
    }
    return true;
  }

  const Workbook& book_;
  std::vector<Node> nodes_;
  std::unordered_map<SheetId, std::unordered_map<std::uint64_t, std::size_t>> index_;
  std::map<std::tuple<SheetId, std::int32_t, std::int32_t, std::int32_t, std::int32_t>, std::vector<std::size_t>>
      areas_;
  std::vector<std::size_t> stack_;
  std::int64_t counter_ = 0;
  std::uint64_t edges_ = 0;
};

}  // namespace

std::vector<CellAt> cellsInCycles(const Workbook& book) { return CycleFinder(book).find(); }

}  // namespace tallowin::engine
