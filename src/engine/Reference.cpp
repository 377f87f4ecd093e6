#include "engine/Reference.h"

#include <charconv>

#include "engine/TextUtil.h"

namespace tallowin::engine {
namespace {

// A cursor over the text being scanned.
struct Scanner {
  std::string_view text;
  std::size_t pos = 0;

  bool atEnd() const { return pos >= text.size(); }
  char peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos;
    return true;
  }
  // Up to `maxDigits` decimal digits as a number; nullopt when none.
  std::optional<std::int64_t> digits(std::size_t maxDigits = 9) {
    std::size_t start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos]) && pos - start < maxDigits + 1) ++pos;
    if (pos == start || pos - start > maxDigits) {
      pos = start;
      return std::nullopt;
    }
    std::int64_t value = 0;
    std::from_chars(text.data() + start, text.data() + pos, value);
    return value;
  }
  std::string_view letters(std::size_t maxLetters) {
    std::size_t start = pos;
    while (pos < text.size() && isAsciiLetter(text[pos])) ++pos;
    if (pos - start > maxLetters) {
      pos = start;
      return {};
    }
    return text.substr(start, pos - start);
  }
};

bool endsReference(const Scanner& s) {
  const char next = s.peek();
  return !(isNameChar(next) || next == '(' || next == '!' || next == '[');
}

// ---- A1 ----

struct A1Part {
  enum Kind { Cell, Column, Row } kind;
  RefCoord row, col;
};

std::optional<A1Part> scanA1Part(Scanner& s, CellPos origin) {
  const std::size_t start = s.pos;
  const bool colAbsolute = s.take('$');
  const std::string_view letters = s.letters(3);
  if (!letters.empty()) {
    const auto col = columnNumber(letters);
    if (!col) {
      s.pos = start;
      return std::nullopt;
    }
    const RefCoord colCoord = colAbsolute ? RefCoord::absolute(*col) : RefCoord::offset(*col - origin.col);
    const std::size_t afterLetters = s.pos;
    const bool rowAbsolute = s.take('$');
    if (auto row = s.digits(7); row && isValidRow(*row)) {
      const auto r = static_cast<std::int32_t>(*row);
      return A1Part{A1Part::Cell, rowAbsolute ? RefCoord::absolute(r) : RefCoord::offset(r - origin.row), colCoord};
    }
    s.pos = afterLetters;
    return A1Part{A1Part::Column, {}, colCoord};
  }
  if (auto row = s.digits(7); row && isValidRow(*row)) {
    const auto r = static_cast<std::int32_t>(*row);
    return A1Part{A1Part::Row, colAbsolute ? RefCoord::absolute(r) : RefCoord::offset(r - origin.row), {}};
  }
  s.pos = start;
  return std::nullopt;
}

std::optional<ParsedRef> parseA1(std::string_view text, CellPos origin) {
  Scanner s{text};
  auto first = scanA1Part(s, origin);
  if (!first) return std::nullopt;
  const std::size_t afterFirst = s.pos;
  if (s.take(':')) {
    if (auto second = scanA1Part(s, origin); second && second->kind == first->kind && endsReference(s)) {
      AreaRef ref{first->row, first->col, second->row, second->col, AreaShape::Cells, false};
      if (first->kind == A1Part::Row) ref.shape = AreaShape::WholeRows;
      if (first->kind == A1Part::Column) ref.shape = AreaShape::WholeColumns;
      return ParsedRef{ref, s.pos};
    }
  }
  s.pos = afterFirst;
  if (first->kind != A1Part::Cell || !endsReference(s)) return std::nullopt;
  return ParsedRef{AreaRef::cell(first->row, first->col), s.pos};
}

// ---- R1C1 ----

// "R", "R3", "R[-1]" (and the same after C). Returns the coordinate, or
// nullopt when the text after the letter is malformed.
std::optional<RefCoord> scanR1C1Coord(Scanner& s, std::int32_t limit) {
  if (s.take('[')) {
    const bool negative = s.take('-');
    if (!negative) s.take('+');
    auto n = s.digits(7);
    if (!n || !s.take(']') || *n >= limit) return std::nullopt;
    return RefCoord::offset(static_cast<std::int32_t>(negative ? -*n : *n));
  }
  if (isAsciiDigit(s.peek())) {
    auto n = s.digits(7);
    if (!n || *n < 1 || *n > limit) return std::nullopt;
    return RefCoord::absolute(static_cast<std::int32_t>(*n));
  }
  return RefCoord::offset(0);
}

struct R1C1Part {
  bool hasRow = false, hasCol = false;
  RefCoord row, col;
};

std::optional<R1C1Part> scanR1C1Part(Scanner& s) {
  const std::size_t start = s.pos;
  R1C1Part part;
  if (s.peek() == 'R' || s.peek() == 'r') {
    ++s.pos;
    auto row = scanR1C1Coord(s, kMaxRows);
    if (!row) {
      s.pos = start;
      return std::nullopt;
    }
    part.hasRow = true;
    part.row = *row;
  }
  if (s.peek() == 'C' || s.peek() == 'c') {
    ++s.pos;
    auto col = scanR1C1Coord(s, kMaxCols);
    if (!col) {
      s.pos = start;
      return std::nullopt;
    }
    part.hasCol = true;
    part.col = *col;
  }
  if (!part.hasRow && !part.hasCol) return std::nullopt;
  return part;
}

AreaShape shapeOf(const R1C1Part& p) {
  if (p.hasRow && p.hasCol) return AreaShape::Cells;
  return p.hasRow ? AreaShape::WholeRows : AreaShape::WholeColumns;
}

std::optional<ParsedRef> parseR1C1(std::string_view text) {
  Scanner s{text};
  auto first = scanR1C1Part(s);
  if (!first) return std::nullopt;
  const std::size_t afterFirst = s.pos;
  const AreaShape shape = shapeOf(*first);
  if (s.take(':')) {
    if (auto second = scanR1C1Part(s); second && shapeOf(*second) == shape && endsReference(s)) {
      return ParsedRef{AreaRef{first->row, first->col, second->row, second->col, shape, false}, s.pos};
    }
  }
  s.pos = afterFirst;
  if (!endsReference(s)) return std::nullopt;
  return ParsedRef{AreaRef{first->row, first->col, first->row, first->col, shape, true}, s.pos};
}

void appendR1C1Coord(std::string& out, char letter, const RefCoord& c) {
  out += letter;
  if (!c.relative) {
    out += std::to_string(c.value);
  } else if (c.value != 0) {
    out += '[';
    out += std::to_string(c.value);
    out += ']';
  }
}

}  // namespace

bool isNameChar(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '.' || c == '\\' || c == '?' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::optional<Area> resolveArea(const AreaRef& ref, CellPos origin) {
  std::int64_t top = 1, bottom = kMaxRows, left = 1, right = kMaxCols;
  if (ref.shape != AreaShape::WholeColumns) {
    top = ref.firstRow.resolve(origin.row);
    bottom = ref.lastRow.resolve(origin.row);
    if (!isValidRow(top) || !isValidRow(bottom)) return std::nullopt;
  }
  if (ref.shape != AreaShape::WholeRows) {
    left = ref.firstCol.resolve(origin.col);
    right = ref.lastCol.resolve(origin.col);
    if (!isValidCol(left) || !isValidCol(right)) return std::nullopt;
  }
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  return Area{static_cast<std::int32_t>(top), static_cast<std::int32_t>(left), static_cast<std::int32_t>(bottom),
              static_cast<std::int32_t>(right)};
}

AreaRef rebaseArea(const AreaRef& like, const Area& area, CellPos origin) {
  auto coord = [](const RefCoord& flag, std::int32_t index, std::int32_t base) {
    return flag.relative ? RefCoord::offset(index - base) : RefCoord::absolute(index);
  };
  AreaRef out = like;
  out.firstRow = coord(like.firstRow, area.top, origin.row);
  out.lastRow = coord(like.lastRow, area.bottom, origin.row);
  out.firstCol = coord(like.firstCol, area.left, origin.col);
  out.lastCol = coord(like.lastCol, area.right, origin.col);
  out.isSingleCell = like.isSingleCell && area.isSingleCell();
  return out;
}

std::optional<ParsedRef> parseAreaRef(std::string_view text, Notation notation, CellPos origin) {
  return notation == Notation::A1 ? parseA1(text, origin) : parseR1C1(text);
}

bool looksLikeReference(std::string_view text) {
  for (Notation n : {Notation::A1, Notation::R1C1}) {
    auto parsed = parseAreaRef(text, n, CellPos{1, 1});
    if (parsed && parsed->length == text.size()) return true;
  }
  return false;
}

std::string formatAreaRef(const AreaRef& ref, Notation notation, CellPos origin) {
  if (notation == Notation::R1C1) {
    std::string out;
    auto part = [&](const RefCoord& row, const RefCoord& col) {
      if (ref.shape != AreaShape::WholeColumns) appendR1C1Coord(out, 'R', row);
      if (ref.shape != AreaShape::WholeRows) appendR1C1Coord(out, 'C', col);
    };
    part(ref.firstRow, ref.firstCol);
    // One part only when it was written so ("R3", "C3", "RC"): "R:R" printed
    // as "R" would group differently inside "X:R:R".
    if (!ref.isSingleCell) {
      out += ':';
      part(ref.lastRow, ref.lastCol);
    }
    return out;
  }

  auto rowText = [&](const RefCoord& c) -> std::optional<std::string> {
    const std::int64_t row = c.resolve(origin.row);
    if (!isValidRow(row)) return std::nullopt;
    return (c.relative ? "" : "$") + std::to_string(row);
  };
  auto colText = [&](const RefCoord& c) -> std::optional<std::string> {
    const std::int64_t col = c.resolve(origin.col);
    if (!isValidCol(col)) return std::nullopt;
    return (c.relative ? "" : "$") + columnName(static_cast<std::int32_t>(col));
  };
  std::optional<std::string> first, last;
  switch (ref.shape) {
    case AreaShape::WholeRows:
      first = rowText(ref.firstRow);
      last = rowText(ref.lastRow);
      break;
    case AreaShape::WholeColumns:
      first = colText(ref.firstCol);
      last = colText(ref.lastCol);
      break;
    case AreaShape::Cells: {
      auto r1 = rowText(ref.firstRow), c1 = colText(ref.firstCol);
      auto r2 = rowText(ref.lastRow), c2 = colText(ref.lastCol);
      if (r1 && c1) first = *c1 + *r1;
      if (r2 && c2) last = *c2 + *r2;
      if (first && ref.isSingleCell) return *first;
      break;
    }
  }
  if (!first || !last) return "#REF!";
  return *first + ":" + *last;
}

std::string formatA1(const Area& area, bool absolute) {
  const std::string d = absolute ? "$" : "";
  if (area.isWholeColumns() && !area.isWholeRows()) return d + columnName(area.left) + ":" + d + columnName(area.right);
  if (area.isWholeRows() && !area.isWholeColumns())
    return d + std::to_string(area.top) + ":" + d + std::to_string(area.bottom);
  std::string first = d + columnName(area.left) + d + std::to_string(area.top);
  if (area.isSingleCell()) return first;
  return first + ":" + d + columnName(area.right) + d + std::to_string(area.bottom);
}

std::string formatR1C1(const Area& area) {
  if (area.isWholeColumns() && !area.isWholeRows())
    return area.left == area.right ? "C" + std::to_string(area.left)
                                   : "C" + std::to_string(area.left) + ":C" + std::to_string(area.right);
  if (area.isWholeRows() && !area.isWholeColumns())
    return area.top == area.bottom ? "R" + std::to_string(area.top)
                                   : "R" + std::to_string(area.top) + ":R" + std::to_string(area.bottom);
  std::string first = "R" + std::to_string(area.top) + "C" + std::to_string(area.left);
  if (area.isSingleCell()) return first;
  return first + ":R" + std::to_string(area.bottom) + "C" + std::to_string(area.right);
}

}  // namespace tallowin::engine
