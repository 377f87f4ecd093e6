#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::files::xlsx {

// The content of a worksheet's <sheetData> element, cut out of the part
// before the rest goes to the XML parser: the cells are read straight from
// the text, without a tree (a tree costs more than the cells themselves).
struct SheetDataText {
  std::string_view content;  // between the start tag and the end tag
  std::string_view name;     // the element's name as written ("sheetData", "x:sheetData")
  std::size_t offset = 0;    // of `content` in the part, for messages
  bool present = false;      // false: the sheet has no <sheetData>
  bool selfClosing = false;  // <sheetData/>: no content and no end tag
  // The element from its start tag to past its end tag, in the part.
  std::size_t elementBegin = 0, elementEnd = 0;
};

// Malformed XML inside <sheetData>, `offset` bytes into its content.
class SheetDataError : public std::runtime_error {
 public:
  explicit SheetDataError(std::size_t offset) : std::runtime_error("malformed sheetData"), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// An attribute's value or an element's text, its references (&lt; &#20320;
// …) undone and line ends normalised as an XML parser does. data() is null
// when the attribute or element is missing; the views last until the next
// row or cell is taken.
inline bool given(std::string_view text) { return text.data() != nullptr; }

struct RowXml {
  std::string_view r, s, ht, hidden, customHeight, customFormat;
};

struct CellXml {
  std::string_view r, s, t;
  bool hasFormula = false;
  std::string_view formulaType, formulaSi, formulaRef;  // <f t= si= ref=>
  std::string_view formula;                             // the text of <f>
  std::string_view value;                               // the text of <v>; null without <v>
  bool hasInline = false;
  std::string inlineText;  // <is>: its <t> and the <t> of its runs, "_xHHHH_" escapes undone
};

// A strict pull scanner over <sheetData>'s content: rows (local name "row")
// and their cells ("c"); any other element, comments and processing
// instructions are passed over, CDATA counts as text. End tags must match
// their start tags; a DOCTYPE, an unclosed element or text that is not XML
// throws SheetDataError. Nesting is tracked in a list, not by recursion.
class SheetDataScanner {
 public:
  explicit SheetDataScanner(const SheetDataText& text);
  // The next row; false after the end tag of <sheetData>, which must be
  // the end of the content.
  bool nextRow(RowXml& row);
  // The next cell of the row taken last; false after the row's end tag.
  bool nextCell(CellXml& cell);

 private:
  struct Tag {
    std::string_view name;
    std::size_t start = 0;  // of its '<'
    bool selfClosing = false;
    bool end = false;
  };
  struct Attribute {
    std::string_view name, value;
  };

  [[noreturn]] void fail() const { throw SheetDataError(at_); }
  // The cell as our writer and most others write it, without prefixes,
  // references or anything but one-letter attributes and one plain <v>,
  // taken in one pass; false (and nothing read) for any other, which the
  // general path then reads.
  bool quickCell(CellXml& cell);
  bool atEnd() const { return at_ >= text_.size(); }
  void skipBlanks();
  // Moves to the next tag, passing over text, comments and processing
  // instructions; text and CDATA go into `text` when it is given.
  // false at the end of the content.
  bool nextTag(Tag& tag, std::string* text = nullptr);
  void readTagName(Tag& tag);
  // Reads the attributes of the tag just named, into `attributes_`.
  void readAttributes(Tag& tag);
  std::string_view attributeValue(char quote);
  void skipElement(std::string_view name);
  void expectEnd(const Tag& tag, std::string_view name) const;
  // The text of the element just opened, up to its end tag; child
  // elements are passed over.
  std::string_view readText(std::string_view name, std::string& buffer);
  void readInline(std::string_view name, std::string& out);
  void readCellChildren(std::string_view name, CellXml& cell);
  void skipPast(std::string_view terminator);
  std::string_view keep(std::string_view raw, bool attribute);

  std::string_view text_;
  std::string_view name_;  // <sheetData>'s own name, for its end tag
  std::size_t at_ = 0;
  bool done_ = false;
  bool inRow_ = false;
  std::string_view rowName_;
  std::vector<Attribute> attributes_;
  std::deque<std::string> attributeBuffers_;  // decoded values (a deque keeps them in place)
  std::size_t buffersUsed_ = 0;
  std::string valueBuffer_, formulaBuffer_, pieceBuffer_;
  std::vector<std::string_view> open_;  // element names while one is passed over
};

// Finds <sheetData> among the children of the document element of a
// worksheet part written in UTF-8; not present when there is none (or the
// part has a DOCTYPE, which the XML parser then refuses). The end tag is
// the last one of that name in the part; the scanner checks that its start
// tag's element really ends there.
SheetDataText findSheetData(std::string_view part);

}  // namespace tallowin::files::xlsx
