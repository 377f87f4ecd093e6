#include "files/sources/OdsReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/ErrorCode.h"
#include "engine/Grid.h"
#include "engine/TextUtil.h"
#include "files/DateSerial.h"
#include "files/sources/SourceError.h"
#include "files/sources/SourceLimits.h"
#include "files/sources/SourcePackage.h"
#include "files/sources/SourceSheet.h"

namespace tallowin::files {
namespace {

// Nesting deeper than this (row groups in row groups, spans in spans) is
// not what a spreadsheet program writes; refusing it keeps the recursion
// below bounded.
constexpr int kMaxNesting = 64;

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

// The qualified names of the elements and attributes we read, with the
// prefixes the document binds to OpenDocument's namespaces on its root
// (every producer binds them there; the usual prefixes otherwise).
struct OdfNames {
  std::string body, spreadsheet, annotation, valueType, value, stringValue, booleanValue, dateValue, timeValue;
  std::string table, tableName, row, rowGroup, headerRows, rows, cell, coveredCell, rowsRepeated, columnsRepeated;
  std::string paragraph, heading, space, spaceCount, tab, lineBreak, note;
  std::string calcValueType;

  explicit OdfNames(const pugi::xml_node& root) {
    const std::string office = prefixFor(root, kOfficeNs, "office");
    const std::string tablePrefix = prefixFor(root, kTableNs, "table");
    const std::string text = prefixFor(root, kTextNs, "text");
    const std::string calcext = prefixFor(root, kCalcExtNs, "calcext");
    body = office + "body";
    spreadsheet = office + "spreadsheet";
    annotation = office + "annotation";
    valueType = office + "value-type";
    value = office + "value";
    stringValue = office + "string-value";
    booleanValue = office + "boolean-value";
    dateValue = office + "date-value";
    timeValue = office + "time-value";
    table = tablePrefix + "table";
    tableName = tablePrefix + "name";
    row = tablePrefix + "table-row";
    rowGroup = tablePrefix + "table-row-group";
    headerRows = tablePrefix + "table-header-rows";
    rows = tablePrefix + "table-rows";
    cell = tablePrefix + "table-cell";
    coveredCell = tablePrefix + "covered-table-cell";
    rowsRepeated = tablePrefix + "number-rows-repeated";
    columnsRepeated = tablePrefix + "number-columns-repeated";
    paragraph = text + "p";
    heading = text + "h";
    space = text + "s";
    spaceCount = text + "c";
    tab = text + "tab";
    lineBreak = text + "line-break";
    note = text + "note";
    calcValueType = calcext + "value-type";
  }

 private:
  // "table:" for the prefix bound to the namespace, "" for the default one.
  static std::string prefixFor(const pugi::xml_node& root, std::string_view ns, const char* usual) {
    for (const pugi::xml_attribute& attribute : root.attributes()) {
      const std::string_view name = attribute.name();
      if (attribute.value() != ns) continue;
      if (name == "xmlns") return "";
      if (name.starts_with("xmlns:")) return std::string(name.substr(6)) + ":";
    }
    return std::string(usual) + ":";
  }
};

bool named(const pugi::xml_node& node, const std::string& name) { return name == node.name(); }

// A repeat count: at least 1; beyond the grid's size it is only "beyond the
// grid", so that adding counts stays far from overflow.
std::int64_t repeatCount(const pugi::xml_node& node, const std::string& attribute, std::int64_t gridSize) {
  const char* text = node.attribute(attribute.c_str()).value();
  const char* end = text + std::strlen(text);
  std::uint64_t count = 1;
  const auto [last, error] = std::from_chars(text, end, count);
  if (error == std::errc::result_out_of_range) return gridSize + 1;
  if (error != std::errc() || last != end || count < 1) return 1;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(gridSize) + 1));
}

std::int64_t advance(std::int64_t position, std::int64_t count, std::int64_t gridSize) {
  return std::min(position + count, gridSize + 1);
}

// Builds a cell's text from its paragraphs, with OpenDocument's rules of
// white space: in the text itself a run of blanks, tabs and line ends is one
// blank and one at the start of a paragraph is none; <text:s text:c="n"/>,
// <text:tab/> and <text:line-break/> stand for the characters themselves.
class CellText {
 public:
  CellText(const OdfNames& names, std::string_view fileName) : names_(names), fileName_(fileName) {}

  std::string of(const pugi::xml_node& cell) {
    text_.clear();
    bool first = true;
    for (const pugi::xml_node& child : cell.children()) {
      if (!named(child, names_.paragraph) && !named(child, names_.heading)) continue;
      if (!first) append("\n");
      first = false;
      atParagraphStart_ = true;
      collapsedSpace_ = false;
      appendChildren(child, 0);
    }
    return text_;
  }

 private:
  void appendChildren(const pugi::xml_node& parent, int depth) {
    if (depth > kMaxNesting) failSource(fileName_, "单元格中的文字嵌套过深，文件可能已损坏");
    for (const pugi::xml_node& node : parent.children()) {
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        appendLiteral(node.value());
      } else if (node.type() != pugi::node_element || named(node, names_.annotation) || named(node, names_.note)) {
        continue;
      } else if (named(node, names_.space)) {
        const std::int64_t count = repeatCount(node, names_.spaceCount, static_cast<std::int64_t>(kMaxCellTextBytes));
        appendCharacters(static_cast<std::size_t>(count), ' ');
      } else if (named(node, names_.tab)) {
        appendCharacters(1, '\t');
      } else if (named(node, names_.lineBreak)) {
        appendCharacters(1, '\n');
      } else {
        appendChildren(node, depth + 1);  // spans, links, fields: their text
      }
    }
  }

  void appendLiteral(std::string_view literal) {
    for (const char c : literal) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (atParagraphStart_ || collapsedSpace_) continue;
        collapsedSpace_ = true;
        append(" ");
      } else {
        collapsedSpace_ = false;
        atParagraphStart_ = false;
        text_ += c;
      }
    }
    checkLength();
  }

  void appendCharacters(std::size_t count, char c) {
    if (count > kMaxCellTextBytes - std::min(text_.size(), kMaxCellTextBytes)) tooLong();
    text_.append(count, c);
    atParagraphStart_ = false;
    collapsedSpace_ = false;
  }

  void append(std::string_view more) {
    text_ += more;
    checkLength();
  }

  void checkLength() const {
    if (text_.size() > kMaxCellTextBytes) tooLong();
  }

  [[noreturn]] void tooLong() const { failSource(fileName_, "有单元格中的文字太长（超过 32767 个字符）"); }

  const OdfNames& names_;
  std::string_view fileName_;
  std::string text_;
  bool atParagraphStart_ = true;
  bool collapsedSpace_ = false;
};

std::optional<double> numberAttribute(const pugi::xml_node& cell, const std::string& name) {
  const char* text = cell.attribute(name.c_str()).value();
  const char* end = text + std::strlen(text);
  double number = 0;
  const auto [last, error] = std::from_chars(text, end, number);
  if (error != std::errc() || last != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Reads the tables of content.xml into sheets.
class ContentReader {
 public:
  ContentReader(const pugi::xml_node& root, host::Workbook& into, std::string_view fileName)
      : names_(root), book_(into, fileName), fileName_(fileName), text_(names_, fileName) {}

  void readSpreadsheet(const pugi::xml_node& spreadsheet) {
    bool anyTable = false;
    for (const pugi::xml_node& table : spreadsheet.children()) {
      if (!named(table, names_.table)) continue;
      SourceSheet sheet(book_, table.attribute(names_.tableName.c_str()).value());
      row_ = 1;
      readRows(table, sheet, 0);
      anyTable = true;
    }
    if (!anyTable) failSource(fileName_, "文件中没有工作表");
  }

  const OdfNames& names() const { return names_; }

 private:
  void readRows(const pugi::xml_node& parent, SourceSheet& sheet, int depth) {
    if (depth > kMaxNesting) failSource(fileName_, "表格中的行分组嵌套过深，文件可能已损坏");
    for (const pugi::xml_node& node : parent.children()) {
      if (named(node, names_.row)) {
        readRow(node, sheet);
      } else if (named(node, names_.rowGroup) || named(node, names_.headerRows) || named(node, names_.rows)) {
        readRows(node, sheet, depth + 1);
      }
    }
  }

  // A row and its repeats: empty cells and empty repeated rows only move
  // the position, so a repeat to the end of the grid allocates nothing.
  void readRow(const pugi::xml_node& row, SourceSheet& sheet) {
    const std::int64_t rows = repeatCount(row, names_.rowsRepeated, engine::kMaxRows);
    std::int64_t col = 1;
    for (const pugi::xml_node& cell : row.children()) {
      const bool covered = named(cell, names_.coveredCell);
      if (!covered && !named(cell, names_.cell)) continue;
      const std::int64_t cols = repeatCount(cell, names_.columnsRepeated, engine::kMaxCols);
      if (!covered) sheet.fill(row_, col, rows, cols, valueOf(cell, col));
      col = advance(col, cols, engine::kMaxCols);
    }
    row_ = advance(row_, rows, engine::kMaxRows);
  }

  engine::Value valueOf(const pugi::xml_node& cell, std::int64_t col) {
    const std::string_view type = cell.attribute(names_.valueType.c_str()).value();
    if (std::string_view(cell.attribute(names_.calcValueType.c_str()).value()) == "error") {
      const std::string shown = text_.of(cell);
      if (const auto error = engine::parseErrorText(shown)) return engine::Value(*error);
      return engine::Value(shown);
    }
    if (type == "float" || type == "percentage" || type == "currency") {
      if (const auto number = numberAttribute(cell, names_.value)) return engine::Value(*number);
      failSource(fileName_, "单元格 " + cellName(col) + " 的数值无法读取，文件可能已损坏");
    }
    if (type == "boolean") {
      const std::string_view flag = cell.attribute(names_.booleanValue.c_str()).value();
      return engine::Value(flag == "true" || flag == "1");
    }
    if (type == "date") {
      if (const auto serial = isoDateSerial(cell.attribute(names_.dateValue.c_str()).value()))
        return engine::Value(*serial);
    }
    if (type == "time") {
      if (const auto serial = timeSerial(cell.attribute(names_.timeValue.c_str()).value()))
        return engine::Value(*serial);
    }
    if (type == "string") {
      if (const pugi::xml_attribute value = cell.attribute(names_.stringValue.c_str()))
        return engine::Value(std::string_view(value.value()));
    }
    // A string, or a date or time the spreadsheet cannot hold (before 1900):
    // the text the cell shows.
    return engine::Value(text_.of(cell));
  }

  std::string cellName(std::int64_t col) const {
    if (!engine::isValidRow(row_) || !engine::isValidCol(col)) return "（超出工作表范围）";
    return engine::columnName(static_cast<std::int32_t>(col)) + std::to_string(row_);
  }

  OdfNames names_;
  SourceWorkbook book_;
  std::string_view fileName_;
  CellText text_;
  std::int64_t row_ = 1;
};

// An .ods is read from three parts (its mimetype, manifest and content),
// each within the bound of one part.
constexpr package::ZipLimits kOdsZipLimits{kMaxSourceFileBytes, kMaxZipEntryBytes, 3 * kMaxZipEntryBytes,
                                           kMaxSourceZipParts};

[[noreturn]] void failPart(std::string_view fileName, package::PartFault fault) {
  switch (fault) {
    case package::PartFault::Missing: failSource(fileName, "文件中缺少表格内容（content.xml），文件可能已损坏");
    case package::PartFault::TooLarge:
    case package::PartFault::TotalTooLarge:
      failSource(fileName,
                 "表格内容解压后超过 " + std::to_string(kMaxZipEntryBytes >> 20U) + " MB，文件可能已损坏，无法导入");
    default: break;
  }
  failSource(fileName, "文件已损坏（压缩的数据无法解开）");
}

}  // namespace

bool isOdsPackage(package::ZipReader& package) {
  const package::ZipPart mimetype = package.read("mimetype", package::NameMatch::Exact, 256);
  if (mimetype.fault != package::PartFault::None) return false;
  std::string_view type = mimetype.bytes;
  while (!type.empty() && (type.back() == '\n' || type.back() == '\r' || type.back() == ' ')) type.remove_suffix(1);
  return type == "application/vnd.oasis.opendocument.spreadsheet" ||
         type == "application/vnd.oasis.opendocument.spreadsheet-template";
}

void readOds(std::string_view bytes, host::Workbook& into, std::string_view fileName) {
  package::ZipReader package = openSourcePackage(bytes, fileName, kOdsZipLimits);
  if (!isOdsPackage(package)) failSource(fileName, "这不是 OpenDocument 电子表格（.ods）文件");
  const package::ZipPart manifest = package.read("META-INF/manifest.xml", package::NameMatch::Exact);
  if (manifest.fault == package::PartFault::None && manifest.bytes.find("encryption-data") != std::string::npos)
    failSource(fileName, "文件设置了打开密码，请在原程序中取消密码后再导入");
  const package::ZipPart content = package.read("content.xml", package::NameMatch::Exact);
  if (content.fault != package::PartFault::None) failPart(fileName, content.fault);
  readOdsContent(content.bytes, into, fileName);
}

void readOdsContent(std::string_view contentXml, host::Workbook& into, std::string_view fileName) {
  // The parser takes bytes that are not UTF-8 as they are: they would reach
  // the cells as texts no program can show.
  if (!engine::isValidUtf8(contentXml)) failSource(fileName, "表格内容已损坏（不是有效的 UTF-8 文字）");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(contentXml.data(), contentXml.size(),
                           pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  if (!parsed) failSource(fileName, "表格内容已损坏（不是完整的 XML）");
  for (const pugi::xml_node& node : document.children()) {
    if (node.type() == pugi::node_doctype)
      failSource(fileName, "表格内容带有 DTD 声明（<!DOCTYPE>），为安全起见不予读取");
  }
  const pugi::xml_node root = document.document_element();
  ContentReader reader(root, into, fileName);
  const pugi::xml_node spreadsheet = root.child(reader.names().body.c_str()).child(reader.names().spreadsheet.c_str());
  if (!spreadsheet) failSource(fileName, "文件中没有电子表格内容");
  reader.readSpreadsheet(spreadsheet);
}

}  // namespace tallowin::files
