// The worksheet part: the sections in the file format's order, and the
// cells, rows and columns.
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Sheet.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/PageSetupXml.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/ProtectionXml.h"
#include "files/xlsx/RefText.h"
#include "files/xlsx/SheetViewXml.h"
#include "files/xlsx/SheetXml.h"
#include "files/xlsx/StandardObjects.h"
#include "files/xlsx/ValidationXml.h"
#include "files/xlsx/WorksheetOrder.h"

namespace tallowin::files::xlsx {
namespace {

using engine::Cell;
using engine::CellPos;

// ---- the cells ----

// A run of cells down a column holding the same formula (a filled-down
// column) is written once, as a shared formula: the file format reads the
// same relative offsets from each cell, exactly as the engine's tree keeps
// them.
struct SharedFormula {
  CellPos master;
  std::int32_t lastRow = 0;
  std::string text;
};

// A stored cell as the writer needs it. The cells are written in rows but
// kept in columns, so what a plain number needs is copied here during the
// walk down the columns, and the cell itself is not visited a second time.
struct CellEntry {
  CellPos pos;
  const Cell* cell = nullptr;
  std::uint32_t xf = 0;
  std::int32_t shared = -1;  // index into the shared formulas, or -1
  engine::ValueKind kind = engine::ValueKind::Empty;
  bool formula = false;
  // The column's name, made once per column for its cells' references;
  // one to three letters, the rest zero (a count would make the entry
  // eight bytes longer).
  char letters[3] = {};
  double number = 0;

  std::string_view columnLetters() const {
    return std::string_view(letters, letters[2] != 0 ? 3 : letters[1] != 0 ? 2 : 1);
  }
};
static_assert(sizeof(CellEntry) <= 40, "an entry per cell: kept small for the walk in rows");

class CellWriter {
  // About what a cell of marks takes ("<c r=\"AB123\" s=\"3\"><v>87.5</v></c>"),
  // so the text is sized once.
  static constexpr std::size_t kBytesPerCell = 40;

 public:
  explicit CellWriter(SheetWriteContext& context)
      : context_(context), book_(context.book.engine()), sheet_(context.sheet.engine()), text_(context.xml.raw()) {}

  void write() {
    byColumn_.reserve(sheet_.store().size());
    collect();
    sortByRow();
    used_ = text_.size();
    text_.resize(used_ + byRow_.size() * kBytesPerCell + kRoomAhead);
    writeRows();
    text_.resize(used_);
  }

 private:
  // The stored cells column by column, with the runs of shared formulas.
  // A run is the entries [runStart, index) of one column: cells on
  // consecutive rows whose trees are the same, so the same formula relative
  // to each cell.
  void collect() {
    for (const auto& [col, column] : sheet_.store().columns()) {
      const std::string letters = engine::columnName(col);
      std::size_t runStart = byColumn_.size();
      std::int32_t previousRow = 0;
      const engine::Expr* runTree = nullptr;
      for (const auto& [row, cell] : column) {
        const std::size_t index = byColumn_.size();
        // Filled in place: an entry put together first and then copied in
        // stalls on reading back its own small stores.
        CellEntry& entry = byColumn_.emplace_back();
        entry.pos = CellPos{row, col};
        entry.cell = &cell;
        entry.xf = xfOf(cell.style);
        entry.kind = cell.value.kind();
        entry.formula = cell.formula != nullptr;
        letters.copy(entry.letters, sizeof entry.letters);
        if (entry.kind == engine::ValueKind::Number) entry.number = cell.value.asNumber();
        maxRow_ = std::max(maxRow_, row);
        const engine::Expr* tree = cell.formula.get();
        const bool continues =
            tree && runTree && row == previousRow + 1 && (tree == runTree || engine::sameTree(*tree, *runTree));
        if (!continues) {
          closeRun(runStart, index);
          runStart = index;
          runTree = tree;
        }
        previousRow = row;
      }
      closeRun(runStart, byColumn_.size());
    }
  }

  // The cellXfs index of a format; cells down a column mostly share theirs.
  std::uint32_t xfOf(engine::StyleId style) {
    if (style != lastStyle_) {
      lastStyle_ = style;
      lastXf_ = context_.styles.xfIndex(style);
    }
    return lastXf_;
  }

  void closeRun(std::size_t first, std::size_t end) {
    if (end - first < 2 || !byColumn_[first].cell->formula) return;
    // The file format shares no array formula.
    if (byColumn_[first].cell->formula->kind == engine::Expr::Kind::ArrayFormula) return;
    const engine::Expr& tree = *byColumn_[first].cell->formula;
    const CellPos master = byColumn_[first].pos;
    const CellPos last = byColumn_[end - 1].pos;
    std::string text = formulaForFile(book_, tree, master);
    // A reference that leaves the grid from the first cell would read as
    // #REF! in every cell; one that leaves it from the last cell leaves
    // what the cell reads to how a program shifts a reference past the
    // edge. Between them no cell's reference leaves the grid. Such runs are
    // written cell by cell.
    if (text.find("#REF!") != std::string::npos || formulaForFile(book_, tree, last).find("#REF!") != std::string::npos)
      return;
    const auto index = static_cast<std::int32_t>(shared_.size());
    shared_.push_back({master, last.row, std::move(text)});
    for (std::size_t i = first; i < end; ++i) byColumn_[i].shared = index;
  }

  // The file wants rows in order and cells in column order within a row:
  // a counting sort by row keeps the column order of the walk. Only the
  // entries' indexes are sorted.
  void sortByRow() {
    std::vector<std::uint32_t> start(static_cast<std::size_t>(maxRow_) + 2, 0);
    for (const CellEntry& entry : byColumn_) ++start[static_cast<std::size_t>(entry.pos.row) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    byRow_.resize(byColumn_.size());
    for (std::size_t i = 0; i < byColumn_.size(); ++i)
      byRow_[start[static_cast<std::size_t>(byColumn_[i].pos.row)]++] = static_cast<std::uint32_t>(i);
  }
  const CellEntry& rowEntry(std::size_t i) const { return byColumn_[byRow_[i]]; }

  void writeRows() {
    const auto& rowInfo = sheet_.rowInfo();
    auto info = rowInfo.begin();
    std::size_t next = 0;
    put("<sheetData>");
    while (next < byRow_.size() || info != rowInfo.end()) {
      const std::int32_t cellRow = next < byRow_.size() ? rowEntry(next).pos.row : engine::kMaxRows + 1;
      const std::int32_t infoRow = info != rowInfo.end() ? info->first : engine::kMaxRows + 1;
      const std::int32_t row = std::min(cellRow, infoRow);
      openRow(row, infoRow == row ? &info->second : nullptr);
      if (infoRow == row) ++info;
      if (cellRow != row) {
        put("/>");
        continue;
      }
      put(">");
      rowDigits_.set(row);
      while (next < byRow_.size() && rowEntry(next).pos.row == row) writeCell(rowEntry(next++));
      put("</row>");
    }
    put("</sheetData>");
  }

  void openRow(std::int32_t row, const engine::RowInfo* info) {
    char* const begin = room(kCellRoom);
    char* at = begin;
    std::memcpy(at, "<row r=\"", 8);
    at = std::to_chars(at + 8, at + 20, row).ptr;
    *at++ = '"';
    used_ += static_cast<std::size_t>(at - begin);
    if (!info || info->isDefault()) return;
    slow_.clear();
    if (info->style != engine::kDefaultStyle) {
      slow_ += " s=\"";
      appendInt(slow_, context_.styles.xfIndex(info->style));
      slow_ += "\" customFormat=\"1\"";
    }
    if (info->height) {
      slow_ += " ht=\"";
      appendNumber(slow_, *info->height);
      slow_ += "\" customHeight=\"1\"";
    }
    if (info->hidden) slow_ += " hidden=\"1\"";
    put(slow_);
  }

  // The cells' text is written through a pointer into the part's text, kept
  // longer than what is written so far (`used_`): a cell's few bytes go in
  // without a call each. Room is made in large steps.
  static constexpr std::size_t kCellRoom = 128;  // more than a number or a row's start takes
  static constexpr std::size_t kRoomAhead = std::size_t{64} << 10U;
  [[gnu::always_inline]] char* room(std::size_t bytes) {
    if (text_.size() - used_ < bytes) [[unlikely]]
      grow(bytes);
    return text_.data() + used_;
  }
  [[gnu::noinline]] void grow(std::size_t bytes) {
    text_.resize(std::max(text_.size() + text_.size() / 2, used_ + bytes + kRoomAhead));
  }
  // The markup is written by literals, whose size the compiler knows: each
  // is a few moves, not a call.
  template <std::size_t N>
  [[gnu::always_inline]] void put(const char (&literal)[N]) {
    std::memcpy(room(N - 1), literal, N - 1);
    used_ += N - 1;
  }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
  }

  void putInt(std::int64_t number) {
    char* const at = room(kCellRoom);
    used_ += static_cast<std::size_t>(std::to_chars(at, at + kCellRoom, number).ptr - at);
  }
  void putEscaped(std::string_view text) {
    slow_.clear();
    appendEscaped(slow_, text, false);
    put(slow_);
  }
  void putArea(const engine::Area& area) {
    slow_ = areaRef(area);
    put(slow_);
  }

  // One cell: its reference, on every cell as the spreadsheet writes it
  // (the file format would let a cell that follows the one before it go
  // without, but some readers then see an empty sheet); its format; its
  // type and value. A formula
  // cell has its formula and the result it computes now, as the file keeps
  // them. What a plain cell needs was copied into its entry, so the cell
  // itself is read only for a text, a logical value or an error.
  void writeCell(const CellEntry& entry) {
    // The fixed pieces go through a cursor into room made once for the
    // cell; the pieces of any length (a formula, a text result) through
    // put, between the cursor's stretches.
    char* at = room(kCellRoom);
    const auto copy = [&at](std::string_view text) {
      std::memcpy(at, text.data(), text.size());
      at += text.size();
    };
    const auto settle = [&] { used_ = static_cast<std::size_t>(at - text_.data()); };
    copy("<c r=\"");
    copy(entry.columnLetters());
    copy(rowDigits_.text());
    copy("\"");
    if (entry.xf != 0) {
      copy(" s=\"");
      // Neighbouring cells mostly share their format: its digits are made
      // once for the run.
      if (entry.xf != xfDigits_.number) xfDigits_.set(entry.xf);
      copy(xfDigits_.text());
      copy("\"");
    }
    const bool formula = entry.formula;
    const engine::Value& value = formula ? book_.evaluator().cellValue(sheet_.id(), entry.pos) : entry.cell->value;
    const engine::ValueKind kind = formula ? value.kind() : entry.kind;
    const double number = kind != engine::ValueKind::Number ? 0 : formula ? value.asNumber() : entry.number;
    const bool finite = std::isfinite(number);
    switch (kind) {
      case engine::ValueKind::Text: copy(formula ? " t=\"str\">" : " t=\"s\">"); break;
      case engine::ValueKind::Boolean: copy(" t=\"b\">"); break;
      case engine::ValueKind::Error: copy(" t=\"e\">"); break;
      case engine::ValueKind::Number: copy(finite ? ">" : " t=\"e\">"); break;
      case engine::ValueKind::Empty:
        copy(formula ? ">" : "/>");
        if (!formula) {
          settle();
          return;
        }
        break;
    }
    if (formula) {
      settle();
      writeFormula(entry);
      at = room(kCellRoom);
    }
    switch (kind) {
      case engine::ValueKind::Empty: break;
      case engine::ValueKind::Number:
        copy("<v>");
        if (finite)
          at = writeNumber(at, number);
        else
          copy("#NUM!");
        copy("</v>");
        break;
      case engine::ValueKind::Text:
        // A formula's text result is kept in the cell, a constant's among
        // the shared strings.
        if (formula) {
          settle();
          put("<v>");
          putEscaped(value.asText());
          put("</v>");
          at = room(kCellRoom);
        } else {
          copy("<v>");
          at = std::to_chars(at, at + 10, context_.strings.index(value.asText())).ptr;
          copy("</v>");
        }
        break;
      case engine::ValueKind::Boolean: copy(value.asBoolean() ? "<v>1</v>" : "<v>0</v>"); break;
      case engine::ValueKind::Error:
        copy("<v>");
        copy(engine::errorText(value.asError()));
        copy("</v>");
        break;
    }
    copy("</c>");
    settle();
  }

  // The <f> of a formula cell: shared with the cells below it (the first
  // cell of the run holds the text), an array formula over the cells its
  // results cover while they hold the results its file gave them (once
  // computed here, its own cell), or the cell's own formula.
  void writeFormula(const CellEntry& entry) {
    if (entry.shared >= 0) {
      const SharedFormula& shared = shared_[static_cast<std::size_t>(entry.shared)];
      put("<f t=\"shared\"");
      if (entry.pos == shared.master) {
        put(" ref=\"");
        putArea({shared.master.row, shared.master.col, shared.lastRow, shared.master.col});
        put("\" si=\"");
        putInt(entry.shared);
        put("\">");
        putEscaped(shared.text);
        put("</f>");
      } else {
        put(" si=\"");
        putInt(entry.shared);
        put("\"/>");
      }
      return;
    }
    if (entry.cell->formula->kind == engine::Expr::Kind::ArrayFormula) {
      put("<f t=\"array\" ref=\"");
      putArea(book_.keptResults().arrayCells(sheet_.id(), entry.pos).value_or(engine::Area::cell(entry.pos)));
      put("\">");
    } else {
      put("<f>");
    }
    putEscaped(formulaForFile(book_, *entry.cell->formula, entry.pos));
    put("</f>");
  }

  // A number's digits kept for the cells that repeat it: the row's for
  // each of its cells, a format's for the cells that share it.
  struct Digits {
    std::int64_t number = -1;
    char buffer[20] = {};
    std::uint8_t size = 0;
    void set(std::int64_t n) {
      number = n;
      size = static_cast<std::uint8_t>(std::to_chars(buffer, buffer + sizeof buffer, n).ptr - buffer);
    }
    std::string_view text() const { return std::string_view(buffer, size); }
  };

  SheetWriteContext& context_;
  engine::Workbook& book_;
  const engine::Sheet& sheet_;
  std::string& text_;     // the part's text
  std::size_t used_ = 0;  // how much of text_ is written
  std::string slow_;      // a cell or row written by the string's own functions
  std::vector<CellEntry> byColumn_;
  std::vector<std::uint32_t> byRow_;  // indexes into byColumn_, in the file's order
  std::vector<SharedFormula> shared_;
  std::int32_t maxRow_ = 0;
  Digits rowDigits_, xfDigits_;
  engine::StyleId lastStyle_ = engine::kDefaultStyle;
  std::uint32_t lastXf_ = 0;  // of lastStyle_; the default format is always the first
};

// ---- the sections ----

void writeDimension(SheetWriteContext& context) {
  const std::optional<engine::Area> used = context.sheet.engine().usedArea();
  context.xml.start("dimension");
  context.xml.attr("ref", used ? areaRef(*used) : std::string("A1"));
  context.xml.end();
}

void writeSheetFormat(SheetWriteContext& context) {
  context.xml.start("sheetFormatPr");
  context.xml.attrNumber("defaultColWidth", engine::kDefaultColumnWidth + kColumnPadding);
  context.xml.attrNumber("defaultRowHeight", engine::kDefaultRowHeight);
  context.xml.end();
}

// Columns with the same settings side by side are one <col>; a width that
// the padding arithmetic would not give back exactly goes to our own part.
void writeColumns(SheetWriteContext& context) {
  const auto& columns = context.sheet.engine().columnInfo();
  if (columns.empty()) return;
  XmlWriter& xml = context.xml;
  xml.start("cols");
  for (auto it = columns.begin(); it != columns.end();) {
    const std::int32_t first = it->first;
    const engine::ColumnInfo& info = it->second;
    std::int32_t last = first;
    auto next = std::next(it);
    while (next != columns.end() && next->first == last + 1 && next->second.width == info.width &&
           next->second.hidden == info.hidden && next->second.style == info.style) {
      last = next->first;
      ++next;
    }
    const double fileWidth = info.width.value_or(engine::kDefaultColumnWidth) + kColumnPadding;
    xml.start("col");
    xml.attr("min", first);
    xml.attr("max", last);
    xml.attrNumber("width", fileWidth);
    if (info.style != engine::kDefaultStyle) xml.attr("style", context.styles.xfIndex(info.style));
    if (info.hidden) xml.attr("hidden", "1");
    if (info.width) xml.attr("customWidth", "1");
    xml.end();
    if (info.width && fileWidth - kColumnPadding != *info.width) {
      context.extras.start("column");
      context.extras.attr("min", first);
      context.extras.attr("max", last);
      context.extras.attrNumber("width", *info.width);
      context.extras.end();
    }
    it = next;
  }
  xml.end();
}

void writeSheetData(SheetWriteContext& context) { CellWriter(context).write(); }

// The sections we write, each at its place in kWorksheetOrder.
struct Section {
  std::string_view element;
  void (*write)(SheetWriteContext&);
};
constexpr std::array<Section, 15> kSections = {{
    {"sheetPr", writeSheetProperties},
    {"dimension", writeDimension},
    {"sheetViews", writeSheetViews},
    {"sheetFormatPr", writeSheetFormat},
    {"cols", writeColumns},
    {"sheetData", writeSheetData},
    {"sheetProtection", writeSheetProtection},
    {"dataValidations", writeDataValidations},
    {"printOptions", writePrintOptions},
    {"pageMargins", writePageMargins},
    {"pageSetup", writePageSetup},
    {"headerFooter", writeHeaderFooter},
    {"drawing", writeDrawingElement},
    {"legacyDrawing", writeLegacyDrawingElement},
    {"controls", writeControlsElement},
}};

constexpr bool sectionsInOrder() {
  for (std::size_t i = 0; i < kSections.size(); ++i) {
    if (worksheetOrderOf(kSections[i].element) == kWorksheetOrder.size()) return false;
    if (i > 0 && worksheetOrderOf(kSections[i - 1].element) >= worksheetOrderOf(kSections[i].element)) return false;
  }
  return true;
}
static_assert(sectionsInOrder(), "the worksheet's sections must follow kWorksheetOrder");

}  // namespace

std::string writeWorksheet(SheetWriteContext& context) {
  XmlWriter& xml = context.xml;
  xml.start("worksheet");
  xml.attr("xmlns", names::kMainNs);
  xml.attr("xmlns:r", names::kRelNs);
  for (const Section& section : kSections) section.write(context);
  return xml.finish();
}

}  // namespace tallowin::files::xlsx
