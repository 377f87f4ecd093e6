// The worksheet part: the sections in the file format's order, and the
// cells, rows and columns.
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Sheet.h"
#include "files/xlsx/CellRef.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/PageSetupXml.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/ProtectionXml.h"
#include "files/xlsx/SheetViewXml.h"
#include "files/xlsx/SheetXml.h"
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
  double number = 0;
};

class CellWriter {
  // About what a cell of marks takes ("<c s=\"3\"><v>87.5</v></c>"), so the
  // text is sized once.
  static constexpr std::size_t kBytesPerCell = 28;

 public:
  explicit CellWriter(SheetWriteContext& context)
      : context_(context), book_(context.book.engine()), sheet_(context.sheet.engine()), out_(context.xml.raw()) {}

  void write() {
    byColumn_.reserve(sheet_.store().size());
    collect();
    sortByRow();
    out_.reserve(out_.size() + byRow_.size() * kBytesPerCell);
    writeRows();
  }

 private:
  // The stored cells column by column, with the runs of shared formulas.
  void collect() {
    for (const auto& [col, column] : sheet_.store().columns()) {
      std::size_t runStart = 0;
      std::int32_t previousRow = 0;
      const engine::Expr* runTree = nullptr;
      for (const auto& [row, cell] : column) {
        const std::size_t index = byColumn_.size();
        CellEntry entry{CellPos{row, col},       &cell, context_.styles.xfIndex(cell.style), -1, cell.value.kind(),
                        cell.formula != nullptr, 0};
        if (entry.kind == engine::ValueKind::Number) entry.number = cell.value.asNumber();
        byColumn_.push_back(entry);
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

  void closeRun(std::size_t first, std::size_t end) {
    if (end - first < 2 || !byColumn_[first].cell->formula) return;
    const CellPos master = byColumn_[first].pos;
    std::string text = formulaForFile(book_, *byColumn_[first].cell->formula, master);
    // A reference that leaves the grid from the first cell would read as
    // #REF! in every cell; such cells are written one by one.
    if (text.find("#REF!") != std::string::npos) return;
    const auto index = static_cast<std::int32_t>(shared_.size());
    shared_.push_back({master, byColumn_[end - 1].pos.row, std::move(text)});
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
    out_ += "<sheetData>";
    while (next < byRow_.size() || info != rowInfo.end()) {
      const std::int32_t cellRow = next < byRow_.size() ? rowEntry(next).pos.row : engine::kMaxRows + 1;
      const std::int32_t infoRow = info != rowInfo.end() ? info->first : engine::kMaxRows + 1;
      const std::int32_t row = std::min(cellRow, infoRow);
      openRow(row, infoRow == row ? &info->second : nullptr);
      if (infoRow == row) ++info;
      if (cellRow != row) {
        out_ += "/>";
        continue;
      }
      out_ += '>';
      std::int32_t previousCol = 0;
      while (next < byRow_.size() && rowEntry(next).pos.row == row) {
        const CellEntry& entry = rowEntry(next++);
        writeCell(entry, entry.pos.col != previousCol + 1);
        previousCol = entry.pos.col;
      }
      out_ += "</row>";
    }
    out_ += "</sheetData>";
  }

  void openRow(std::int32_t row, const engine::RowInfo* info) {
    out_ += "<row r=\"";
    appendInt(out_, row);
    out_ += '"';
    if (!info || info->isDefault()) return;
    if (info->style != engine::kDefaultStyle) {
      out_ += " s=\"";
      appendInt(out_, context_.styles.xfIndex(info->style));
      out_ += "\" customFormat=\"1\"";
    }
    if (info->height) {
      out_ += " ht=\"";
      appendNumber(out_, *info->height);
      out_ += "\" customHeight=\"1\"";
    }
    if (info->hidden) out_ += " hidden=\"1\"";
  }

  // A cell right after the one before it in its row (or in column A) goes
  // without its reference, which the file format allows: a third of the
  // sheet's bytes, for reading and zipping alike.
  void writeCell(const CellEntry& entry, bool withReference) {
    if (!entry.formula && entry.kind != engine::ValueKind::Error &&
        (entry.kind != engine::ValueKind::Number || std::isfinite(entry.number))) {
      writePlainCell(entry, withReference);
      return;
    }
    out_ += "<c";
    if (withReference) {
      out_ += " r=\"";
      appendCellRef(out_, entry.pos);
      out_ += '"';
    }
    if (entry.xf != 0) {
      out_ += " s=\"";
      appendInt(out_, entry.xf);
      out_ += '"';
    }
    if (entry.formula) {
      writeFormulaCell(entry);
      return;
    }
    switch (entry.kind) {
      case engine::ValueKind::Empty: out_ += "/>"; return;
      case engine::ValueKind::Number:
        if (!std::isfinite(entry.number)) {
          out_ += " t=\"e\"><v>#NUM!</v></c>";
          return;
        }
        out_ += "><v>";
        appendNumber(out_, entry.number);
        break;
      case engine::ValueKind::Text:
        out_ += " t=\"s\"><v>";
        appendInt(out_, context_.strings.index(entry.cell->value.asText()));
        break;
      case engine::ValueKind::Boolean:
        out_ += " t=\"b\"><v>";
        out_ += entry.cell->value.asBoolean() ? '1' : '0';
        break;
      case engine::ValueKind::Error:
        out_ += " t=\"e\"><v>";
        out_ += engine::errorText(entry.cell->value.asError());
        break;
    }
    out_ += "</v></c>";
  }

  // A cell of a value that is not an error (nearly every cell of a sheet)
  // put together in a buffer of its own and appended in one piece.
  void writePlainCell(const CellEntry& entry, bool withReference) {
    char buffer[96];
    char* at = buffer;
    const auto put = [&at](std::string_view text) {
      std::memcpy(at, text.data(), text.size());
      at += text.size();
    };
    put("<c");
    if (withReference) {
      put(" r=\"");
      at = writeCellRef(at, entry.pos);
      *at++ = '"';
    }
    if (entry.xf != 0) {
      put(" s=\"");
      at = std::to_chars(at, at + 10, entry.xf).ptr;
      *at++ = '"';
    }
    switch (entry.kind) {
      case engine::ValueKind::Number:
        put("><v>");
        at = writeNumber(at, entry.number);
        break;
      case engine::ValueKind::Text:
        put(" t=\"s\"><v>");
        at = std::to_chars(at, at + 10, context_.strings.index(entry.cell->value.asText())).ptr;
        break;
      case engine::ValueKind::Boolean:
        put(" t=\"b\"><v>");
        *at++ = entry.cell->value.asBoolean() ? '1' : '0';
        break;
      default:
        put("/>");
        out_.append(buffer, static_cast<std::size_t>(at - buffer));
        return;
    }
    put("</v></c>");
    out_.append(buffer, static_cast<std::size_t>(at - buffer));
  }

  // The formula with the result it computes now, as the file keeps it.
  void writeFormulaCell(const CellEntry& entry) {
    const engine::Value& result = book_.evaluator().cellValue(sheet_.id(), entry.pos);
    const bool finite = !result.isNumber() || std::isfinite(result.asNumber());
    switch (result.kind()) {
      case engine::ValueKind::Text: out_ += " t=\"str\""; break;
      case engine::ValueKind::Boolean: out_ += " t=\"b\""; break;
      case engine::ValueKind::Error: out_ += " t=\"e\""; break;
      case engine::ValueKind::Number:
        if (!finite) out_ += " t=\"e\"";
        break;
      case engine::ValueKind::Empty: break;
    }
    out_ += '>';
    if (entry.shared >= 0) {
      const SharedFormula& shared = shared_[static_cast<std::size_t>(entry.shared)];
      out_ += "<f t=\"shared\"";
      if (entry.pos == shared.master) {
        out_ += " ref=\"";
        out_ += areaRef({shared.master.row, shared.master.col, shared.lastRow, shared.master.col});
        out_ += "\" si=\"";
        appendInt(out_, entry.shared);
        out_ += "\">";
        appendEscaped(out_, shared.text, false);
        out_ += "</f>";
      } else {
        out_ += " si=\"";
        appendInt(out_, entry.shared);
        out_ += "\"/>";
      }
    } else {
      out_ += "<f>";
      appendEscaped(out_, formulaForFile(book_, *entry.cell->formula, entry.pos), false);
      out_ += "</f>";
    }
    switch (result.kind()) {
      case engine::ValueKind::Empty: break;
      case engine::ValueKind::Number:
        out_ += "<v>";
        if (finite)
          appendNumber(out_, result.asNumber());
        else
          out_ += "#NUM!";
        out_ += "</v>";
        break;
      case engine::ValueKind::Text:
        out_ += "<v>";
        appendEscaped(out_, result.asText(), false);
        out_ += "</v>";
        break;
      case engine::ValueKind::Boolean: out_ += result.asBoolean() ? "<v>1</v>" : "<v>0</v>"; break;
      case engine::ValueKind::Error:
        out_ += "<v>";
        out_ += engine::errorText(result.asError());
        out_ += "</v>";
        break;
    }
    out_ += "</c>";
  }

  SheetWriteContext& context_;
  engine::Workbook& book_;
  const engine::Sheet& sheet_;
  std::string& out_;
  std::vector<CellEntry> byColumn_;
  std::vector<std::uint32_t> byRow_;  // indexes into byColumn_, in the file's order
  std::vector<SharedFormula> shared_;
  std::int32_t maxRow_ = 0;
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
constexpr std::array<Section, 12> kSections = {{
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
