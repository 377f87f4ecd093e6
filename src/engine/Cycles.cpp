// Strongly connected components of a graph of formula cells and the areas
// they read (Tarjan's algorithm, without recursion, so a long chain cannot
// exhaust the stack). A formula has an edge to each area its text reads,
// an area to each formula inside it: the 997 RANK cells of a column reading
// one block share that block's node, so the edges grow with the cells, not
// with their product. A component of more than one node is a cycle, and
// its formulas are the cells in it; a formula reading an area that holds
// itself makes one of two.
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
    const std::size_t formulas = nodes_.size();  // area nodes come after them as they are met
    for (std::size_t i = 0; i < formulas; ++i)
      if (nodes_[i].index < 0 && !search(i)) return {};
    std::vector<CellAt> cells;
    for (std::size_t i = 0; i < formulas; ++i)
      if (nodes_[i].inCycle) cells.push_back(nodes_[i].at);
    return cells;
  }

 private:
  // A formula cell (with its formula) or an area of a sheet (without).
  struct Node {
    CellAt at;
    const Expr* formula = nullptr;
    Area area;
    std::vector<std::size_t> next;  // filled when first visited
    std::int64_t index = -1;
    std::int64_t lowLink = 0;
    bool onStack = false;
    bool inCycle = false;
  };
  using AreaKey = std::tuple<SheetId, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

  void collectFormulas() {
    for (std::size_t s = 0; s < book_.sheetCount(); ++s) {
      const Sheet& sheet = book_.sheet(s);
      const auto used = sheet.usedArea();
      if (!used) continue;
      auto& byPos = formulaAt_[sheet.id()];
      sheet.forEachCell(*used, [&](CellPos pos, const Cell& cell) {
        if (!cell.formula) return;
        byPos.emplace(cellKey(pos), nodes_.size());
        Node node;
        node.at = {sheet.id(), pos};
        node.formula = cell.formula.get();
        nodes_.push_back(std::move(node));
      });
    }
  }

  // The node of an area, made when first read: a filled-down column reads
  // the same absolute area from every cell.
  std::size_t areaNode(const Reference& ref) {
    const AreaKey key{ref.sheet, ref.area.top, ref.area.left, ref.area.bottom, ref.area.right};
    if (auto found = areas_.find(key); found != areas_.end()) return found->second;
    Node node;
    node.at.sheet = ref.sheet;
    node.area = ref.area;
    nodes_.push_back(std::move(node));
    return areas_.emplace(key, nodes_.size() - 1).first->second;
  }

  // The edges from node i; false once the edges followed pass kMaxEdges.
  // New area nodes may be added, so no reference into nodes_ is held.
  bool link(std::size_t i) {
    std::vector<std::size_t> next;
    if (const Expr* formula = nodes_[i].formula) {
      const FormulaReads reads = formulaReads(book_, *formula, nodes_[i].at.sheet, nodes_[i].at.pos);
      for (const Reference& read : reads.areas) next.push_back(areaNode(read));
    } else {
      const Sheet* sheet = book_.sheetById(nodes_[i].at.sheet);
      const auto byPos = formulaAt_.find(nodes_[i].at.sheet);
      if (sheet && byPos != formulaAt_.end()) {
        sheet->forEachCell(nodes_[i].area, [&](CellPos pos, const Cell& cell) {
          if (!cell.formula) return;
          if (auto found = byPos->second.find(cellKey(pos)); found != byPos->second.end())
            next.push_back(found->second);
        });
      }
    }
    edges_ += next.size();
    nodes_[i].next = std::move(next);
    return edges_ <= kMaxEdges;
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
      return link(i);
    };
    if (!visit(root)) return false;
    while (!frames.empty()) {
      const std::size_t v = frames.back().node;
      if (frames.back().nextEdge < nodes_[v].next.size()) {
        const std::size_t w = nodes_[v].next[frames.back().nextEdge++];
        if (nodes_[w].index < 0) {
          if (!visit(w)) return false;
        } else if (nodes_[w].onStack) {
          nodes_[v].lowLink = std::min(nodes_[v].lowLink, nodes_[w].index);
        }
        continue;
      }
      frames.pop_back();
      if (!frames.empty()) {
        const std::size_t parent = frames.back().node;
        nodes_[parent].lowLink = std::min(nodes_[parent].lowLink, nodes_[v].lowLink);
      }
      if (nodes_[v].lowLink != nodes_[v].index) continue;
      // v is the root of a component: the nodes from it to the stack's top.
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
  std::unordered_map<SheetId, std::unordered_map<std::uint64_t, std::size_t>> formulaAt_;
  std::map<AreaKey, std::size_t> areas_;
  std::vector<std::size_t> stack_;
  std::int64_t counter_ = 0;
  std::uint64_t edges_ = 0;
};

}  // namespace

std::vector<CellAt> cellsInCycles(const Workbook& book) { return CycleFinder(book).find(); }

}  // namespace tallowin::engine
