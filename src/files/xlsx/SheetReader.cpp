// Reading a worksheet's columns, rows and cells into the engine's sheet.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/Error.h"
#include "engine/KeptResults.h"
#include "engine/Sheet.h"
#include "engine/SheetBulkLoad.h"
#include "files/DateSerial.h"
#include "files/xlsx/Fail.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/RefText.h"
#include "files/xlsx/SharedStrings.h"
#include "files/xlsx/SheetDataScanner.h"
#include "files/xlsx/SheetXml.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {
namespace {

using engine::Cell;
using engine::CellPos;

// Elements of a worksheet the host does not model, with what they are for
// the teacher.
// (Drawings and legacy drawings are StandardObjects' to read and report.)
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kUnmodelled = {{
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
bool isCustom(std::string_view flag, double size, double defaultSize) {
  if (const auto custom = parseXmlBool(flag)) return *custom;
  return std::abs(size - defaultSize) > 1e-9;
}

class ContentReader {
 public:
  ContentReader(SheetReadContext& context, CellSources& sources)
      : context_(context), sources_(sources), sheet_(context.sheet.engine()), book_(context.book.engine()) {}

  // The cells whose stored results are kept (KeptResults::keep).
  std::vector<engine::Area> read(const XmlPart& part) {
    const pugi::xml_node worksheet = part.root();
    noteUnmodelled(worksheet);
    readColumns(child(worksheet, "cols"));
    engine::SheetBulkLoad load(sheet_, rowsHint(worksheet));
    load_ = &load;
    const SheetDataText& cells = part.sheetData();
    try {
      SheetDataScanner scanner(cells);
      readRows(scanner);
    } catch (const SheetDataError& error) {
      failRead(context_.fileName, "部件 " + part.partName() + " 的 XML 格式有误（第 " +
                                      std::to_string(cells.offset + error.offset() + 1) + " 个字节附近）");
    }
    resolvePendingShared();
    return std::move(kept_);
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
          isCustom(value(col, "customWidth"), *width, engine::kDefaultColumnWidth + kColumnPadding))
        info.width = std::max(0.0, *width - kColumnPadding);
      info.hidden = parseXmlBool(value(col, "hidden")).value_or(false);
      const pugi::xml_attribute style = col.attribute("style");
      info.style = style ? styleOf(style.value()) : engine::kDefaultStyle;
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

  void readRows(SheetDataScanner& scanner) {
    std::int64_t previousRow = 0;
    RowXml row;
    while (scanner.nextRow(row)) {
      std::int64_t r = previousRow + 1;
      if (given(row.r)) {
        const auto number = parseXmlInt(row.r);
        if (!number) fail("的行号“" + std::string(row.r) + "”无效");
        r = *number;
      }
      if (!engine::isValidRow(r)) fail("的行号 " + std::to_string(r) + " 超出工作表范围");
      previousRow = r;
      readRowSettings(row, static_cast<std::int32_t>(r));
      readCells(scanner, static_cast<std::int32_t>(r));
    }
  }

  void readRowSettings(const RowXml& row, std::int32_t r) {
    engine::RowInfo info;
    if (const auto height = parseXmlNumber(row.ht);
        height && *height >= 0 && *height <= 409.5 && isCustom(row.customHeight, *height, engine::kDefaultRowHeight))
      info.height = *height;
    info.hidden = parseXmlBool(row.hidden).value_or(false);
    if (parseXmlBool(row.customFormat).value_or(false))
      info.style = given(row.s) ? styleOf(row.s) : engine::kDefaultStyle;
    if (!info.isDefault()) sheet_.rowInfoForEdit()[r] = info;
  }

  void readCells(SheetDataScanner& scanner, std::int32_t r) {
    const RowDigits digits(r);
    std::int64_t previousCol = 0;
    while (scanner.nextCell(cell_)) {
      CellPos pos{r, static_cast<std::int32_t>(previousCol + 1)};
      if (given(cell_.r)) {
        // Cells are written one after another, each naming its place: the
        // reference is compared with the place expected, and read in full
        // only when it names another.
        if (!engine::isValidCol(pos.col) || !namesCell(cell_.r, pos.col, digits)) pos = cellNamed(cell_.r, r);
      } else if (!engine::isValidCol(pos.col)) {
        fail("第 " + std::to_string(r) + " 行的单元格超出工作表范围");
      }
      previousCol = pos.col;
      countCell();
      readCell(cell_, pos);
    }
  }

  // A row's number as a reference writes it.
  struct RowDigits {
    explicit RowDigits(std::int32_t row)
        : size(static_cast<std::size_t>(std::to_chars(text, text + 8, row).ptr - text)) {}
    char text[8];
    std::size_t size;
  };

  // `ref` is exactly the name of the cell of column `col` in the row of
  // `digits` ("AB12"), as writers write it; a name in another form (lower
  // case, leading zeros) is read in full instead.
  bool namesCell(std::string_view ref, std::int32_t col, const RowDigits& digits) {
    const std::string_view letters = columnLetters(col);
    if (ref.size() != letters.size() + digits.size) return false;
    // Byte by byte: a reference is a few bytes, fewer than a call to compare them costs.
    for (std::size_t i = 0; i < letters.size(); ++i)
      if (ref[i] != letters[i]) return false;
    for (std::size_t i = 0; i < digits.size; ++i)
      if (ref[letters.size() + i] != digits.text[i]) return false;
    return true;
  }

  // The letters of a column, made once per column number for all sheets.
  std::string_view columnLetters(std::int32_t col) {
    std::vector<ColumnLetters>& known = sources_.columnLetters;
    const auto index = static_cast<std::size_t>(col);
    if (index >= known.size()) known.resize(index + 1);
    ColumnLetters& letters = known[index];
    if (letters.size == 0) {
      const std::string name = engine::columnName(col);
      name.copy(letters.text, sizeof letters.text);
      letters.size = static_cast<std::uint8_t>(name.size());
    }
    return std::string_view(letters.text, letters.size);
  }

  // The cell a reference names, which must lie in row `r`.
  CellPos cellNamed(std::string_view ref, std::int32_t r) const {
    const auto parsed = parseCellRef(ref);
    if (!parsed) fail("的单元格引用“" + std::string(ref) + "”无效或超出工作表范围");
    if (parsed->row != r) fail("的单元格 " + std::string(ref) + " 不在它所在的第 " + std::to_string(r) + " 行");
    return *parsed;
  }

  // The cells of all sheets are counted together, within the limit.
  void countCell() {
    if (++sources_.cellsRead > context_.limits.maxCells)
      failRead(context_.fileName, "单元格超过 " + std::to_string(context_.limits.maxCells) + " 个");
  }

  // The rows the sheet's dimension spans: about how many cells each column
  // will hold.
  static std::int32_t rowsHint(const pugi::xml_node& worksheet) {
    const auto area = parseAreaRef(value(child(worksheet, "dimension"), "ref"));
    return area ? area->bottom - area->top + 1 : 0;
  }

  // The cell of `pos`, made afresh: a cell given twice keeps the later one.
  Cell& cellAt(CellPos pos, engine::StyleId style) { return load_->put(pos, style); }

  // The format of a cellXfs index, through the file's list of formats.
  engine::StyleId styleOf(std::string_view text) {
    // Neighbouring cells mostly share their format: the text read last is
    // compared (byte by byte, it is a few digits) before it is parsed again.
    if (isLastStyleText(text)) return lastStyle_;
    lastStyle_ = styleByIndex(text);
    lastStyleText_.assign(text);
    return lastStyle_;
  }
  bool isLastStyleText(std::string_view text) const {
    if (text.size() != lastStyleText_.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] != lastStyleText_[i]) return false;
    return true;
  }

  engine::StyleId styleByIndex(std::string_view text) {
    const auto index = parseXmlInt(text);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sources_.styles.size()) {
      context_.report.note(context_.sheetLabel() + "有单元格引用了不存在的格式，按默认格式读入");
      return engine::kDefaultStyle;
    }
    return sources_.styles[static_cast<std::size_t>(*index)];
  }

  void readCell(const CellXml& xml, CellPos pos) {
    const engine::StyleId style = given(xml.s) ? styleOf(xml.s) : engine::kDefaultStyle;
    if (xml.hasFormula && readFormula(xml, pos, style)) return;
    engine::Value cached = cellValue(xml, pos);
    if (cached.isEmpty() && style == engine::kDefaultStyle && !xml.hasFormula) return;
    load_->put(pos, style, std::move(cached));
  }

  // The text of <v> with the format's "_xHHHH_" escapes undone; as it is
  // when it has none, which numbers never do.
  static std::string_view plainText(std::string_view v, std::string& buffer) {
    // A value is a few bytes: looked through here, without a call.
    if (std::none_of(v.begin(), v.end(), [](char c) { return c == '_'; })) return v;
    buffer = unescapeText(v);
    return buffer;
  }

  // The value a cell holds (or its formula last computed), by its type.
  engine::Value cellValue(const CellXml& xml, CellPos pos) {
    const std::string_view type = xml.t;
    if (type == "inlineStr") return engine::Value(xml.inlineText);
    if (!given(xml.value)) return {};
    // An empty <v></v> is an empty cell, as other programs read it; only a
    // formula's text result can be the empty text.
    if (xml.value.empty() && type != "str") return {};
    if (type.empty() || type == "n") {
      // No text with an "_xHHHH_" escape reads as a number: the text is
      // read as it stands, and undone only to say what was wrong.
      if (const auto number = parseXmlNumber(xml.value)) return engine::Value(*number);
    }
    std::string buffer;
    const std::string_view text = plainText(xml.value, buffer);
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
    if (type == "str") return engine::Value(unescapeText(xml.value));  // with its escapes undone, as UTF-8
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
      return engine::Value(*serial - static_cast<double>(engine::serialShift(book_.dateSystem())));
    }
    fail("的单元格 " + cellRef(pos) + " 的类型“" + std::string(type) + "”无效");
  }

  // ---- formulas ----

  struct Shared {
    engine::ExprPtr tree;  // null when the master's formula could not be read
    std::string why;
    bool faithful = true;  // engine::computesFaithfully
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

  static bool storesResult(const CellXml& xml) { return given(xml.value) || xml.hasInline; }

  // Stores the formula cell; false when the cell is to keep its last value
  // instead (an unreadable formula, a table of the data-table command).
  bool readFormula(const CellXml& xml, CellPos pos, engine::StyleId style) {
    const std::string_view kind = xml.formulaType;
    const std::string text = unescapeText(xml.formula);
    engine::ExprPtr tree;
    std::string why;
    bool faithful = true;
    engine::Area cells = engine::Area::cell(pos);
    if (kind == "shared") {
      const auto si = parseXmlInt(xml.formulaSi);
      if (!si || *si < 0) fail("的单元格 " + cellRef(pos) + " 的共享公式没有编号");
      if (!text.empty()) {
        tree = parse(text, pos, why);
        faithful = !tree || engine::computesFaithfully(*tree, book_, sheet_.id());
        if (!shared_.count(*si)) shared_[*si] = Shared{tree, why, faithful};
      } else if (const auto found = shared_.find(*si); found != shared_.end()) {
        tree = found->second.tree;
        why = found->second.why;
        faithful = found->second.faithful;
      } else {
        // Given before the cell that holds the formula: resolved at the end.
        pending_.push_back({pos, *si, cellValue(xml, pos), storesResult(xml)});
        cellAt(pos, style);
        return true;
      }
    } else if (kind == "dataTable") {
      context_.report.unsupported(context_.sheetLabel() + "的模拟运算表（保留了计算结果）");
      return false;
    } else {
      if (text.empty()) return false;
      tree = parse(text, pos, why);
      if (tree && kind == "array") {
        tree = engine::Expr::makeArrayFormula(std::move(tree));
        if (const auto area = parseAreaRef(xml.formulaRef); area && area->topLeft() == pos) cells = *area;
      }
      faithful = !tree || engine::computesFaithfully(*tree, book_, sheet_.id());
    }
    if (!tree) {
      context_.report.unreadableFormula(context_.sheet.Name(), cellRef(pos), why);
      return false;
    }
    Cell& cell = cellAt(pos, style);
    cell.formula = std::move(tree);
    ++sources_.formulasRead;
    // What the engine would compute differently shows what the file
    // stored, until a cell it reads changes. Without a stored result it is
    // computed, and shows an error rather than a blank. Any other formula
    // holds its stored result too, out of date, for the reader to keep if
    // it turns out to be in a circular reference.
    if (storesResult(xml)) {
      cell.value = cellValue(xml, pos);
      if (!faithful) kept_.push_back(cells);
    }
    return true;
  }

  void resolvePendingShared() {
    for (Pending& pending : pending_) {
      Cell& cell = *load_->find(pending.pos);
      const auto found = shared_.find(pending.si);
      if (found != shared_.end() && found->second.tree) {
        cell.formula = found->second.tree;
        ++sources_.formulasRead;
        if (pending.storesResult) {
          cell.value = std::move(pending.cached);
          if (!found->second.faithful) kept_.push_back(engine::Area::cell(pending.pos));
        }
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
    bool storesResult;
  };

  SheetReadContext& context_;
  CellSources& sources_;
  engine::Sheet& sheet_;
  engine::Workbook& book_;
  engine::SheetBulkLoad* load_ = nullptr;             // while the cells are read
  std::string lastStyleText_ = std::string(1, '\0');  // no index reads as this
  CellXml cell_;                                      // the cell being read, its buffers kept from cell to cell
  engine::StyleId lastStyle_ = engine::kDefaultStyle;
  std::map<std::int64_t, Shared> shared_;
  std::vector<Pending> pending_;
  std::vector<engine::Area> kept_;
};

}  // namespace

std::vector<engine::Area> readWorksheetContents(const XmlPart& part, SheetReadContext& context, CellSources& sources) {
  return ContentReader(context, sources).read(part);
}

}  // namespace tallowin::files::xlsx
