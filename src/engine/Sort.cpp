#include "engine/Sort.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Collation.h"
#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// The kinds of key in ascending order; blanks are kept apart, they go last
// whichever the direction.
enum class KeyClass : std::uint8_t { Number, Text, Boolean, Error };

struct SortKey {
  KeyClass kind = KeyClass::Number;
  double number = 0;  // a number, or 0/1 for FALSE/TRUE
  std::string text;   // a text's collation key
};

// Where one row of the block goes.
struct RowMove {
  std::int32_t from;
  std::int32_t to;
};
using MovePlan = std::vector<RowMove>;  // ordered by `from`

// A row of the block that holds a non-blank key.
struct KeyedRow {
  std::int32_t row;
  SortKey key;
};

// nullopt for a blank key. Errors all compare equal, as in the spreadsheet.
std::optional<SortKey> makeKey(const Value& value, const TextCollator& collator) {
  switch (value.kind()) {
    case ValueKind::Empty: return std::nullopt;
    case ValueKind::Number: return SortKey{KeyClass::Number, value.asNumber(), {}};
    case ValueKind::Text: return SortKey{KeyClass::Text, 0, collator.sortKey(value.asText())};
    case ValueKind::Boolean: return SortKey{KeyClass::Boolean, value.asBoolean() ? 1.0 : 0.0, {}};
    case ValueKind::Error: return SortKey{KeyClass::Error, 0, {}};
  }
  return std::nullopt;
}

bool ascendingLess(const SortKey& a, const SortKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  if (a.kind == KeyClass::Text) return a.text < b.text;
  return a.number < b.number;
}

void checkInputs(Workbook& book, const Sheet& sheet, const Area& block, const SortOptions& options) {
  book.indexOf(sheet);  // throws for a sheet of another workbook
  checkArea(block);
  if (options.keyColumn < block.left || options.keyColumn > block.right)
    throw EngineError(ErrorKind::BadArgument, "排序依据的列不在要排序的区域内");
}

// The rows of `rows` (top to bottom) that hold at least one stored cell in
// the block's columns; the others are empty and need not move.
std::vector<std::int32_t> occupiedRows(const CellStore& store, const Area& rows) {
  std::vector<std::int32_t> found;
  store.forEach(rows, [&](CellPos pos, const Cell&) { found.push_back(pos.row); });
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// Where each occupied row goes. Rows with a key take the first places in key order; the rows with a blank
// key, empty rows included, follow in their old order. An occupied row with a
// blank key is placed by counting, so empty rows are never listed.
MovePlan plan(Workbook& book, const Sheet& sheet, const Area& rows, const SortOptions& options) {
  const TextCollator& collator =
      TextCollator::shared(options.caseSensitive ? CaseRule::CaseSensitive : CaseRule::Caseless);
  const std::vector<std::int32_t> occupied = occupiedRows(sheet.store(), rows);

  std::vector<KeyedRow> keyed;
  std::vector<std::int32_t> blank;
  for (const std::int32_t row : occupied) {
    const CellPos at{row, options.keyColumn};
    // Every key is read before anything moves: a formula's value is that of
    // its present place.
    const Value value = book.evaluator().cellValue(sheet.id(), at);
    if (auto key = makeKey(value, collator))
      keyed.push_back({row, std::move(*key)});
    else
      blank.push_back(row);
  }

  const bool descending = options.descending;
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const KeyedRow& a, const KeyedRow& b) {
    return descending ? ascendingLess(b.key, a.key) : ascendingLess(a.key, b.key);
  });

  MovePlan moves;
  moves.reserve(occupied.size());
  std::int32_t next = rows.top;
  for (const KeyedRow& k : keyed) moves.push_back({k.row, next++});

  // Before the sort, a blank-key row had (row - top) rows above it; those with
  // a key all move above the blank group, so count them away.
  std::vector<std::int32_t> keyedByRow;
  keyedByRow.reserve(keyed.size());
  for (const KeyedRow& k : keyed) keyedByRow.push_back(k.row);
  std::sort(keyedByRow.begin(), keyedByRow.end());
  const auto keyedCount = static_cast<std::int32_t>(keyed.size());
  for (const std::int32_t row : blank) {
    const auto keyedAbove =
        static_cast<std::int32_t>(std::lower_bound(keyedByRow.begin(), keyedByRow.end(), row) - keyedByRow.begin());
    moves.push_back({row, rows.top + keyedCount + (row - rows.top) - keyedAbove});
  }
  std::sort(moves.begin(), moves.end(), [](const RowMove& a, const RowMove& b) { return a.from < b.from; });
  return moves;
}

// Re-keys the cells of `rows` in each column in use and puts them back in
// row order. The plan maps the rows of the block onto the rows of the block,
// so the cells stay where they were in the column, among themselves.
void moveCells(CellStore& store, const Area& rows, const MovePlan& moves) {
  auto newRow = [&](std::int32_t from) {
    auto it = std::lower_bound(moves.begin(), moves.end(), from,
                               [](const RowMove& move, std::int32_t row) { return move.from < row; });
    return it->to;  // every stored cell's row is in the plan
  };
  CellStore::Columns& columns = store.columns();
  for (auto col = columns.lower_bound(rows.left); col != columns.end() && col->first <= rows.right; ++col) {
    CellStore::Column& cells = col->second;
    const auto first = cells.lower_bound(rows.top);
    const auto last = cells.upper_bound(rows.bottom);
    for (auto cell = first; cell != last; ++cell) cell->first = newRow(cell->first);
    std::sort(first, last, [](const auto& a, const auto& b) { return a.first < b.first; });
  }
}

}  // namespace

void sortRows(Workbook& book, Sheet& sheet, const Area& block, const SortOptions& options) {
  checkInputs(book, sheet, block, options);
  if (options.hasHeader && block.top == block.bottom) return;  // only the header
  const Area rows{options.hasHeader ? block.top + 1 : block.top, block.left, block.bottom, block.right};

  const MovePlan moves = plan(book, sheet, rows, options);
  book.cellsChanging(sheet.id(), rows);
  moveCells(sheet.store(), rows, moves);
  book.contentChanged();
}

}  // namespace tallowin::engine
