// Reading a worksheet's columns, rows and cells into the engine's sheet.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/Error.h"
#include "engine/Sheet.h"
#include "files/xlsx/CellRef.h"
#include "files/xlsx/DateText.h"
#include "files/xlsx/Fail.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/SharedStrings.h"
#include "files/xlsx/SheetXml.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {
namespace {

using engine::Cell;
using engine::CellPos;

// Elements of a worksheet the host does not model, with what they are for
// the teacher.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kUnmodelled = {{
    {"mergeCells", "合并单元格"},
    {"conditionalFormatting", "条件格式"},
    {"hyperlinks", "超链接"},
    {"autoFilter", "自动筛选"},
    {"sortState", "排序设置"},
    {"protectedRanges", "允许编辑的区域"},
    {"scenarios", "方案"},
    {"dataConsolidate", "合并计算"},
    {"rowBreaks", "手动分页符"},
    {"colBreaks", "手动分页符"},
    {"drawing", "图片、图形或图表"},
    {"legacyDrawing", "批注或窗体控件"},
    {"picture", "背景图片"},
    {"oleObjects", "嵌入的对象"},
    {"controls", "ActiveX 控件"},
    {"tableParts", "表格（列表）"},
}};

// The most column settings one sheet may make us store: each <col> may
// span the whole width, and a file may repeat them.
constexpr std::int64_t kMaxColumnSettings = std::int64_t{engine::kMaxCols} * 16;

// A width or height the file gives as custom, by the flag or, without the
// flag, by differing from the default.
bool isCustom(const pugi::xml_node& node, const char* flag, double size, double defaultSize) {
  if (const auto custom = parseXmlBool(value(node, flag))) return *custom;
  return std::abs(size - defaultSize) > 1e-9;
}

class ContentReader {
 public:
  ContentReader(SheetReadContext& context, CellSources& sources)
      : context_(context), sources_(sources), sheet_(context.sheet.engine()), book_(context.book.engine()) {}

  void read(const pugi::xml_node& worksheet) {
    noteUnmodelled(worksheet);
    readColumns(child(worksheet, "cols"));
    readDimension(worksheet);
    readRows(child(worksheet, "sheetData"));
    trimColumns();
    resolvePendingShared();
    book_.contentChanged();
  }

 private:
  [[noreturn]] void fail(const std::string& problem) const {
    failRead(context_.fileName, context_.sheetLabel() + problem);
  }

  void noteUnmodelled(const pugi::xml_node& worksheet) {
    for (pugi::xml_node node = worksheet.first_child(); node; node = node.next_sibling())
      for (const auto& [element, what] : kUnmodelled)
        if (isNamed(node, element)) context_.report.unsupported(context_.sheetLabel() + "的" + std::string(what));
    if (child(child(worksheet, "sheetPr"), "tabColor"))
      context_.report.unsupported(context_.sheetLabel() + "的标签颜色");
  }

  // ---- columns ----

  void readColumns(const pugi::xml_node& cols) {
    auto& columns = sheet_.columnInfoForEdit();
    std::int64_t settings = 0;
    forEachChild(cols, "col", [&](const pugi::xml_node& col) {
      const auto min = parseXmlInt(value(col, "min"));
      const auto max = parseXmlInt(value(col, "max"));
      if (!min || !max || !engine::isValidCol(*min) || !engine::isValidCol(*max) || *min > *max)
        fail("的列设置超出范围（min=" + std::string(value(col, "min")) + "，max=" + std::string(value(col, "max")) +
             "）");
      engine::ColumnInfo info;
      if (const auto width = parseXmlNumber(value(col, "width"));
          width && *width >= 0 && *width <= 255 + kColumnPadding &&
          isCustom(col, "customWidth", *width, engine::kDefaultColumnWidth + kColumnPadding))
        info.width = std::max(0.0, *width - kColumnPadding);
      info.hidden = parseXmlBool(value(col, "hidden")).value_or(false);
      info.style = styleOf(col.attribute("style"));
      if (info.isDefault()) return;
      settings += *max - *min + 1;
      if (settings > kMaxColumnSettings) fail("的列设置太多");
      for (std::int64_t c = *min; c <= *max; ++c) columns[static_cast<std::int32_t>(c)] = info;
    });
    // Widths our own part keeps exactly.
    forEachChild(context_.extras, "column", [&](const pugi::xml_node& node) {
      const auto min = parseXmlInt(value(node, "min"));
      const auto max = parseXmlInt(value(node, "max"));
      const auto width = parseXmlNumber(value(node, "width"));
      if (!min || !max || !width || !engine::isValidCol(*min) || !engine::isValidCol(*max) || *min > *max) return;
      for (std::int64_t c = *min; c <= *max; ++c)
        if (const auto it = columns.find(static_cast<std::int32_t>(c)); it != columns.end() && it->second.width)
          it->second.width = *width;
    });
  }

  // ---- rows and cells ----

  void readRows(const pugi::xml_node& sheetData) {
    std::int64_t previousRow = 0;
    for (pugi::xml_node row = sheetData.first_child(); row; row = row.next_sibling()) {
      if (row.type() != pugi::node_element || !isNamed(row, "row")) continue;
      std::int64_t r = previousRow + 1;
      if (const pugi::xml_attribute attribute = row.attribute("r")) {
        const auto number = parseXmlInt(attribute.value());
        if (!number) fail("的行号“" + std::string(attribute.value()) + "”无效");
        r = *number;
      }
      if (!engine::isValidRow(r)) fail("的行号 " + std::to_string(r) + " 超出工作表范围");
      previousRow = r;
      readRowSettings(row, static_cast<std::int32_t>(r));
      readCells(row, static_cast<std::int32_t>(r));
    }
  }

  void readRowSettings(const pugi::xml_node& row, std::int32_t r) {
    engine::RowInfo info;
    if (const auto height = parseXmlNumber(value(row, "ht"));
        height && *height >= 0 && *height <= 409.5 && isCustom(row, "customHeight", *height, engine::kDefaultRowHeight))
      info.height = *height;
    info.hidden = parseXmlBool(value(row, "hidden")).value_or(false);
    if (parseXmlBool(value(row, "customFormat")).value_or(false)) info.style = styleOf(row.attribute("s"));
    if (!info.isDefault()) sheet_.rowInfoForEdit()[r] = info;
  }

  // What a <c> element is made of, found in one pass over its attributes
  // and children (the cell loop is the reader's hot path).
  struct CellXml {
    pugi::xml_attribute r, s, t;
    pugi::xml_node f, v, is;
  };

  static bool isLocal(const char* name, char first) {
    if (name[0] == first && name[1] == 0) return true;
    const std::string_view local = localName(name);
    return local.size() == 1 && local[0] == first;
  }

  static CellXml scan(const pugi::xml_node& c) {
    CellXml cell;
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (name[0] == 0 || name[1] != 0) continue;
      if (name[0] == 'r') cell.r = a;
      if (name[0] == 's') cell.s = a;
      if (name[0] == 't') cell.t = a;
    }
    for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      const char* name = n.name();
      if (isLocal(name, 'v')) {
        cell.v = n;
      } else if (isLocal(name, 'f')) {
        cell.f = n;
      } else if (localName(name) == "is") {
        cell.is = n;
      }
    }
    return cell;
  }

  void readCells(const pugi::xml_node& row, std::int32_t r) {
    std::int64_t previousCol = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !isLocal(c.name(), 'c')) continue;
      const CellXml cell = scan(c);
      CellPos pos{r, static_cast<std::int32_t>(previousCol + 1)};
      if (cell.r) {
        const auto parsed = parseCellRef(cell.r.value());
        if (!parsed) fail("的单元格引用“" + std::string(cell.r.value()) + "”无效或超出工作表范围");
        pos = *parsed;
        if (pos.row != r)
          fail("的单元格 " + std::string(cell.r.value()) + " 不在它所在的第 " + std::to_string(r) + " 行");
      } else if (!engine::isValidCol(pos.col)) {
        fail("第 " + std::to_string(r) + " 行的单元格超出工作表范围");
      }
      previousCol = pos.col;
      if (++sources_.cellsRead > context_.limits.maxCells)
        failRead(context_.fileName, "单元格超过 " + std::to_string(context_.limits.maxCells) + " 个");
      readCell(cell, pos);
    }
  }

  // The cells go straight into the sheet's columns: the file gives them row
  // by row, so each column's cells arrive in row order and are appended.
  // The columns in use are kept at hand by number (the sheet's column map
  // keeps its columns in place), each sized at once for the rows the sheet's
  // dimension gives, within reason; what a column did not use is given back.
  static constexpr std::int32_t kMaxRowsReserved = 4096;

  void readDimension(const pugi::xml_node& worksheet) {
    const auto area = parseAreaRef(value(child(worksheet, "dimension"), "ref"));
    if (area) rowsHint_ = std::min(area->bottom - area->top + 1, kMaxRowsReserved);
  }

  engine::CellStore::Column& columnFor(std::int32_t col) {
    const auto index = static_cast<std::size_t>(col);
    if (index >= columns_.size()) columns_.resize(index + 1, nullptr);
    if (!columns_[index]) {
      columns_[index] = &sheet_.store().columns()[col];
      if (columns_[index]->empty()) columns_[index]->reserve(static_cast<std::size_t>(rowsHint_));
    }
    return *columns_[index];
  }

  void trimColumns() {
    for (engine::CellStore::Column* column : columns_)
      if (column && column->entries().capacity() > 2 * column->size() + 8) column->entries().shrink_to_fit();
  }

  // The cell of `pos`, made afresh: a cell given twice keeps the later one.
  Cell& cellAt(CellPos pos, engine::StyleId style) {
    engine::CellStore::Column& column = columnFor(pos.col);
    auto& entries = column.entries();
    Cell* cell = nullptr;
    if (entries.empty() || entries.back().first < pos.row) {
      cell = &entries.emplace_back(pos.row, Cell{}).second;
    } else {
      cell = &column.obtain(pos.row);
      *cell = Cell{};
    }
    cell->style = style;
    return *cell;
  }

  engine::StyleId styleOf(const pugi::xml_attribute& attribute) {
    if (!attribute) return engine::kDefaultStyle;
    // Neighbouring cells mostly share their format: the text read last is
    // compared before it is parsed again.
    const char* text = attribute.value();
    if (lastStyleText_ && std::strcmp(text, lastStyleText_) == 0) return lastStyle_;
    lastStyle_ = styleByIndex(text);
    lastStyleText_ = text;  // kept by the tree, which outlives this reader
    return lastStyle_;
  }

  engine::StyleId styleByIndex(const char* text) {
    const auto index = parseXmlInt(text);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sources_.styles.size()) {
      context_.report.note(context_.sheetLabel() + "有单元格引用了不存在的格式，按默认格式读入");
      return engine::kDefaultStyle;
    }
    return sources_.styles[static_cast<std::size_t>(*index)];
  }

  void readCell(const CellXml& xml, CellPos pos) {
    const engine::StyleId style = styleOf(xml.s);
    if (xml.f && readFormula(xml, pos, style)) return;
    engine::Value cached = cellValue(xml, pos);
    if (cached.isEmpty() && style == engine::kDefaultStyle && !xml.f) return;
    cellAt(pos, style).value = std::move(cached);
  }

  // The text of <v>: straight from the tree when it is one piece without
  // escapes, which numbers always are.
  static std::string_view plainText(const pugi::xml_node& v, std::string& buffer) {
    if (!v.first_child()) {
      const std::string_view plain = v.value();
      if (plain.find('_') == std::string_view::npos) return plain;
    }
    buffer = elementText(v);
    return buffer;
  }

  // The value a cell holds (or its formula last computed), by its type.
  engine::Value cellValue(const CellXml& xml, CellPos pos) {
    const std::string_view type = xml.t.value();
    if (type == "inlineStr") return engine::Value(stringItemText(xml.is));
    if (!xml.v) return {};
    std::string buffer;
    const std::string_view text = plainText(xml.v, buffer);
    if (type.empty() || type == "n") {
      const auto number = parseXmlNumber(text);
      if (!number) fail("的单元格 " + cellRef(pos) + " 的数值“" + std::string(text) + "”无效");
      return engine::Value(*number);
    }
    if (type == "s") {
      const auto index = parseXmlInt(text);
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sources_.strings.size())
        fail("的单元格 " + cellRef(pos) + " 引用的共享字符串编号 " + std::string(text) + " 超出范围（共 " +
             std::to_string(sources_.strings.size()) + " 个）");
      return engine::Value(sources_.strings[static_cast<std::size_t>(*index)]);
    }
    if (type == "str") return engine::Value(elementText(xml.v));  // with its escapes undone, as UTF-8
    if (type == "b") {
      const auto boolean = parseXmlBool(text);
      if (!boolean) fail("的单元格 " + cellRef(pos) + " 的逻辑值“" + std::string(text) + "”无效");
      return engine::Value(*boolean);
    }
    if (type == "e") {
      if (const auto error = engine::parseErrorText(text)) return engine::Value(*error);
      context_.report.note(context_.sheetLabel() + "的单元格 " + cellRef(pos) + " 的错误值“" + std::string(text) +
                           "”不认识，按 #N/A 读入");
      return engine::Value(engine::ErrorCode::NA);
    }
    if (type == "d") {
      const auto serial = isoDateSerial(text);
      if (!serial) fail("的单元格 " + cellRef(pos) + " 的日期“" + std::string(text) + "”无效");
      return engine::Value(*serial);
    }
    fail("的单元格 " + cellRef(pos) + " 的类型“" + std::string(type) + "”无效");
  }

  // ---- formulas ----

  struct Shared {
    engine::ExprPtr tree;  // null when the master's formula could not be read
    std::string why;
  };

  // Parses formula text of the file for the cell `pos`; null when the
  // engine cannot read it (`why` says why).
  engine::ExprPtr parse(const std::string& text, CellPos pos, std::string& why) const {
    try {
      return book_.parseFormula(formulaFromFile(text), engine::Notation::A1, pos);
    } catch (const engine::EngineError& error) {
      why = error.what();
      return nullptr;
    }
  }

  // Stores the formula cell; false when the cell is to keep its last value
  // instead (an unreadable formula, a table of the data-table command).
  bool readFormula(const CellXml& xml, CellPos pos, engine::StyleId style) {
    const pugi::xml_node& f = xml.f;
    const std::string_view kind = value(f, "t");
    const std::string text = elementText(f);
    engine::ExprPtr tree;
    std::string why;
    if (kind == "shared") {
      const auto si = parseXmlInt(value(f, "si"));
      if (!si || *si < 0) fail("的单元格 " + cellRef(pos) + " 的共享公式没有编号");
      if (!text.empty()) {
        tree = parse(text, pos, why);
        if (!shared_.count(*si)) shared_[*si] = Shared{tree, why};
      } else if (const auto found = shared_.find(*si); found != shared_.end()) {
        tree = found->second.tree;
        why = found->second.why;
      } else {
        // Given before the cell that holds the formula: resolved at the end.
        pending_.push_back({pos, *si, cellValue(xml, pos)});
        cellAt(pos, style);
        return true;
      }
    } else if (kind == "dataTable") {
      context_.report.unsupported(context_.sheetLabel() + "的模拟运算表（保留了计算结果）");
      return false;
    } else {
      if (kind == "array") context_.report.note(context_.sheetLabel() + "的数组公式按普通公式读入");
      if (text.empty()) return false;
      tree = parse(text, pos, why);
    }
    if (!tree) {
      context_.report.unreadableFormula(context_.sheet.Name(), cellRef(pos), why);
      return false;
    }
    cellAt(pos, style).formula = std::move(tree);
    return true;
  }

  void resolvePendingShared() {
    for (Pending& pending : pending_) {
      Cell& cell = *sheet_.store().find(pending.pos);
      const auto found = shared_.find(pending.si);
      if (found != shared_.end() && found->second.tree) {
        cell.formula = found->second.tree;
        continue;
      }
      context_.report.unreadableFormula(context_.sheet.Name(), cellRef(pending.pos),
                                        found == shared_.end() ? "找不到它的共享公式" : found->second.why);
      cell.value = std::move(pending.cached);
    }
  }

  struct Pending {
    CellPos pos;
    std::int64_t si;
    engine::Value cached;
  };

  SheetReadContext& context_;
  CellSources& sources_;
  engine::Sheet& sheet_;
  engine::Workbook& book_;
  std::vector<engine::CellStore::Column*> columns_;  // by column number; null until used
  std::int32_t rowsHint_ = 0;
  const char* lastStyleText_ = nullptr;
  engine::StyleId lastStyle_ = engine::kDefaultStyle;
  std::map<std::int64_t, Shared> shared_;
  std::vector<Pending> pending_;
};

}  // namespace

void readWorksheetContents(const pugi::xml_node& worksheet, SheetReadContext& context, CellSources& sources) {
  ContentReader(context, sources).read(worksheet);
}

}  // namespace tallowin::files::xlsx
