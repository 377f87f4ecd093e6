#include "files/xlsx/SheetDataScanner.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {
namespace {

// What each byte is to the scanner, looked up once per byte (the scanner
// reads every byte of a sheet's cells).
enum : unsigned char {
  kBlank = 1,        // ' ' \t \n \r
  kEndsName = 2,     // what ends a tag's or an attribute's name
  kDecodeText = 4,   // '&' and '\r' in text
  kDecodeValue = 8,  // '&', '\t', '\n', '\r' in an attribute value
  kStopsText = 16,   // '<' and what text decodes
  kEndsQuick = 32,   // '"', '<' and what a value decodes: where quickCell stops in a value
};

constexpr std::array<unsigned char, 256> makeClasses() {
  std::array<unsigned char, 256> classes{};
  for (const char c : {' ', '\t', '\n', '\r'}) classes[static_cast<unsigned char>(c)] |= kBlank | kEndsName;
  for (const char c : {'/', '>', '=', '<', '"', '\''}) classes[static_cast<unsigned char>(c)] |= kEndsName;
  for (const char c : {'&', '\r'}) classes[static_cast<unsigned char>(c)] |= kDecodeText | kStopsText;
  for (const char c : {'&', '\t', '\n', '\r'}) classes[static_cast<unsigned char>(c)] |= kDecodeValue;
  classes[static_cast<unsigned char>('<')] |= kStopsText;
  for (const char c : {'"', '<', '&', '\t', '\n', '\r'}) classes[static_cast<unsigned char>(c)] |= kEndsQuick;
  return classes;
}
constexpr std::array<unsigned char, 256> kClasses = makeClasses();

bool is(char c, unsigned char what) { return (kClasses[static_cast<unsigned char>(c)] & what) != 0; }
bool isBlank(char c) { return is(c, kBlank); }

std::string_view localOf(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i)
    if (name[i] == ':') return name.substr(i + 1);
  return name;
}

// `name` is `local` with or without a namespace prefix.
bool isLocal(std::string_view name, std::string_view local) {
  if (name.size() == local.size()) return name == local;
  return name.size() > local.size() && name[name.size() - local.size() - 1] == ':' && localOf(name) == local;
}

// The reference at the start of `text` ("&lt;", "&#x4F60;") appended to
// `out`; its length, or 0 when it is no reference, which then stays as
// written (as the XML parser of the other parts leaves it).
std::size_t appendReference(std::string& out, std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& named : kNamed)
    if (text.starts_with(named.first)) {
      out += named.second;
      return named.first.size();
    }
  if (text.size() < 4 || text[1] != '#') return 0;
  const bool hex = text[2] == 'x';
  const std::size_t first = hex ? 3 : 2;
  const std::size_t semicolon = text.find(';', first);
  if (semicolon == std::string_view::npos || semicolon == first || semicolon - first > 8) return 0;
  const std::string_view digits = text.substr(first, semicolon - first);
  std::uint32_t code = 0;
  if (hex) {
    const auto parsed = parseHex(digits);
    if (!parsed) return 0;
    code = *parsed;
  } else {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  }
  if (code == 0 || code > 0x10FFFF) return 0;
  appendUtf8(out, code);
  return semicolon + 1;
}

// Text or an attribute value with its references undone and its line ends
// normalised ("\r\n" and "\r" as "\n"); in an attribute every tab and line
// end is a blank, as XML parsers give attribute values.
void appendDecoded(std::string& out, std::string_view raw, bool attribute) {
  std::size_t i = 0;
  while (i < raw.size()) {
    const std::size_t special = raw.find_first_of(attribute ? "&\r\n\t" : "&\r", i);
    if (special == std::string_view::npos) {
      out.append(raw.substr(i));
      return;
    }
    out.append(raw.substr(i, special - i));
    i = special;
    const char c = raw[i];
    if (c == '&') {
      const std::size_t length = appendReference(out, raw.substr(i));
      if (length == 0) {
        out += '&';
        ++i;
      } else {
        i += length;
      }
      continue;
    }
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    out += attribute ? ' ' : '\n';
    ++i;
  }
}

// Every field of a cell missing, its inline text's buffer kept. Each field
// is cleared by a statement of its own: a chain (a = b = {}) reads back
// what it just stored, which the processor cannot forward from the two
// stores, and that stall cost more than the rest of the quick cell.
void clearCell(CellXml& cell) {
  cell.r = {};
  cell.s = {};
  cell.t = {};
  cell.hasFormula = false;
  cell.formulaType = {};
  cell.formulaSi = {};
  cell.formulaRef = {};
  cell.formula = {};
  cell.value = {};
  cell.hasInline = false;
  cell.inlineText.clear();
}

bool needsDecoding(std::string_view raw, bool attribute) {
  const unsigned char what = attribute ? kDecodeValue : kDecodeText;
  for (const char c : raw)
    if (is(c, what)) return true;
  return false;
}

}  // namespace

SheetDataScanner::SheetDataScanner(const SheetDataText& text)
    : text_(text.content), name_(text.name), done_(!text.present || text.selfClosing) {}

void SheetDataScanner::skipBlanks() {
  while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
}

void SheetDataScanner::skipPast(std::string_view terminator) {
  const std::size_t end = text_.find(terminator, at_);
  if (end == std::string_view::npos) fail();
  at_ = end + terminator.size();
}

std::string_view SheetDataScanner::keep(std::string_view raw, bool attribute) {
  if (!needsDecoding(raw, attribute)) return raw;
  if (buffersUsed_ == attributeBuffers_.size()) attributeBuffers_.emplace_back();
  std::string& buffer = attributeBuffers_[buffersUsed_++];
  buffer.clear();
  appendDecoded(buffer, raw, attribute);
  return buffer;
}

bool SheetDataScanner::nextTag(Tag& tag, std::string* text) {
  while (true) {
    const std::size_t lt = at_ < text_.size() && text_[at_] == '<' ? at_ : text_.find('<', at_);
    if (lt == std::string_view::npos) {
      if (text) appendDecoded(*text, text_.substr(at_), false);
      at_ = text_.size();
      return false;
    }
    if (text && lt > at_) appendDecoded(*text, text_.substr(at_, lt - at_), false);
    at_ = lt + 1;
    if (atEnd()) fail();
    const char next = text_[at_];
    if (next == '?') {
      skipPast("?>");
      continue;
    }
    if (next == '!') {
      const std::string_view rest = text_.substr(at_);
      if (rest.starts_with("!--")) {
        skipPast("-->");
      } else if (rest.starts_with("![CDATA[")) {
        const std::size_t begin = at_ + 8;
        at_ = begin;
        skipPast("]]>");
        if (text) {
          // CDATA has no references, but its line ends are normalised too.
          const std::string_view raw = text_.substr(begin, at_ - 3 - begin);
          for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\r') {
              *text += raw[i];
              continue;
            }
            *text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
          }
        }
      } else {
        fail();  // a DOCTYPE or entity declaration has no place here
      }
      continue;
    }
    tag.start = lt;
    tag.end = next == '/';
    if (tag.end) ++at_;
    readTagName(tag);
    if (tag.end) {
      skipBlanks();
      if (atEnd() || text_[at_] != '>') fail();
      ++at_;
      tag.selfClosing = false;
    } else {
      readAttributes(tag);
    }
    return true;
  }
}

void SheetDataScanner::readTagName(Tag& tag) {
  const std::size_t begin = at_;
  while (at_ < text_.size() && !is(text_[at_], kEndsName)) ++at_;
  if (at_ == begin) fail();
  tag.name = text_.substr(begin, at_ - begin);
}

void SheetDataScanner::readAttributes(Tag& tag) {
  attributes_.clear();
  while (true) {
    skipBlanks();
    if (atEnd()) fail();
    const char c = text_[at_];
    if (c == '>') {
      ++at_;
      tag.selfClosing = false;
      return;
    }
    if (c == '/') {
      if (at_ + 1 >= text_.size() || text_[at_ + 1] != '>') fail();
      at_ += 2;
      tag.selfClosing = true;
      return;
    }
    const std::size_t begin = at_;
    while (at_ < text_.size() && !is(text_[at_], kEndsName)) ++at_;
    if (at_ == begin) fail();
    const std::string_view name = text_.substr(begin, at_ - begin);
    skipBlanks();
    if (atEnd() || text_[at_] != '=') fail();
    ++at_;
    skipBlanks();
    if (atEnd() || (text_[at_] != '"' && text_[at_] != '\'')) fail();
    const char quote = text_[at_++];
    attributes_.push_back({name, attributeValue(quote)});
  }
}

std::string_view SheetDataScanner::attributeValue(char quote) {
  const std::size_t begin = at_;
  bool decode = false;
  for (; at_ < text_.size() && text_[at_] != quote; ++at_) {
    if (text_[at_] == '<') fail();
    decode = decode || is(text_[at_], kDecodeValue);
  }
  if (atEnd()) fail();
  const std::string_view raw = text_.substr(begin, at_ - begin);
  ++at_;
  return decode ? keep(raw, true) : raw;
}

void SheetDataScanner::expectEnd(const Tag& tag, std::string_view name) const {
  if (!tag.end || tag.name != name) throw SheetDataError(tag.start);
}

void SheetDataScanner::skipElement(std::string_view name) {
  open_.clear();
  open_.push_back(name);
  Tag tag;
  while (!open_.empty()) {
    if (!nextTag(tag)) fail();
    if (tag.end) {
      expectEnd(tag, open_.back());
      open_.pop_back();
    } else if (!tag.selfClosing) {
      open_.push_back(tag.name);
    }
  }
}

std::string_view SheetDataScanner::readText(std::string_view name, std::string& buffer) {
  // Most texts are one plain piece right before their end tag: a view of
  // the part itself.
  const std::size_t begin = at_;
  std::size_t lt = at_;
  while (lt < text_.size() && !is(text_[lt], kStopsText)) ++lt;
  // "</name>" right after the text.
  if (lt + 3 + name.size() <= text_.size() && text_[lt] == '<' && text_[lt + 1] == '/' &&
      text_.compare(lt + 2, name.size(), name) == 0 && text_[lt + 2 + name.size()] == '>') {
    at_ = lt + 3 + name.size();
    return std::string_view(text_.data() + begin, lt - begin);
  }
  buffer.clear();
  Tag tag;
  while (true) {
    if (!nextTag(tag, &buffer)) fail();
    if (tag.end) {
      expectEnd(tag, name);
      return std::string_view(buffer.data(), buffer.size());
    }
    if (!tag.selfClosing) skipElement(tag.name);
  }
}

void SheetDataScanner::readInline(std::string_view name, std::string& out) {
  Tag tag;
  while (true) {
    if (!nextTag(tag)) fail();
    if (tag.end) {
      expectEnd(tag, name);
      return;
    }
    if (isLocal(tag.name, "t")) {
      if (!tag.selfClosing) out += unescapeText(readText(tag.name, pieceBuffer_));
    } else if (isLocal(tag.name, "r") && !tag.selfClosing) {
      // A run of rich text: its <t>, without the run's format.
      const std::string_view run = tag.name;
      while (true) {
        if (!nextTag(tag)) fail();
        if (tag.end) {
          expectEnd(tag, run);
          break;
        }
        if (isLocal(tag.name, "t") && !tag.selfClosing)
          out += unescapeText(readText(tag.name, pieceBuffer_));
        else if (!tag.selfClosing)
          skipElement(tag.name);
      }
    } else if (!tag.selfClosing) {
      skipElement(tag.name);  // phonetic guides and the like
    }
  }
}

bool SheetDataScanner::nextRow(RowXml& row) {
  if (done_) return false;
  CellXml rest;
  while (inRow_ && nextCell(rest)) {
  }
  Tag tag;
  while (true) {
    buffersUsed_ = 0;
    if (!nextTag(tag)) {
      done_ = true;
      return false;
    }
    if (tag.end) throw SheetDataError(tag.start);  // an end tag that closes nothing here
    if (!isLocal(tag.name, "row")) {
      if (!tag.selfClosing) skipElement(tag.name);
      continue;
    }
    row = RowXml{};
    for (const Attribute& attribute : attributes_) {
      const std::string_view n = attribute.name;
      if (n == "r")
        row.r = attribute.value;
      else if (n == "s")
        row.s = attribute.value;
      else if (n == "ht")
        row.ht = attribute.value;
      else if (n == "hidden")
        row.hidden = attribute.value;
      else if (n == "customHeight")
        row.customHeight = attribute.value;
      else if (n == "customFormat")
        row.customFormat = attribute.value;
    }
    inRow_ = !tag.selfClosing;
    rowName_ = tag.name;
    return true;
  }
}

// Inlined into nextCell, which calls it for every cell: the call cost
// about 13 of the quick cell's 200 instructions.
[[gnu::always_inline]] inline bool SheetDataScanner::quickCell(CellXml& cell) {
  const char* p = text_.data() + at_;
  const char* const end = text_.data() + text_.size();
  if (end - p < 4 || p[0] != '<' || p[1] != 'c' || (p[2] != ' ' && p[2] != '>' && p[2] != '/')) return false;
  p += 2;
  std::string_view r, s, t;
  bool selfClosing = false;
  while (true) {
    while (p < end && *p == ' ') ++p;
    if (end - p < 2) return false;
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (p[1] != '>') return false;
      p += 2;
      selfClosing = true;
      break;
    }
    if (end - p < 4 || p[1] != '=' || p[2] != '"') return false;
    const char name = *p;
    p += 3;
    const char* const begin = p;
    while (p < end && !is(*p, kEndsQuick)) ++p;
    if (p >= end || *p != '"') return false;
    const std::string_view value(begin, static_cast<std::size_t>(p - begin));
    ++p;
    if (name == 'r')
      r = value;
    else if (name == 's')
      s = value;
    else if (name == 't')
      t = value;
    else
      return false;
  }
  std::string_view value;
  if (!selfClosing) {
    if (end - p >= 3 && p[0] == '<' && p[1] == 'v' && p[2] == '>') {
      p += 3;
      const char* const begin = p;
      while (p < end && !is(*p, kStopsText)) ++p;
      if (end - p < 4 || std::string_view(p, 4) != "</v>") return false;
      value = std::string_view(begin, static_cast<std::size_t>(p - begin));
      p += 4;
    }
    if (end - p < 4 || std::string_view(p, 4) != "</c>") return false;
    p += 4;
  }
  clearCell(cell);
  cell.r = r;
  cell.s = s;
  cell.t = t;
  cell.value = value;
  at_ = static_cast<std::size_t>(p - text_.data());
  return true;
}

bool SheetDataScanner::nextCell(CellXml& cell) {
  if (!inRow_) return false;
  if (quickCell(cell)) return true;
  Tag tag;
  while (true) {
    buffersUsed_ = 0;
    if (!nextTag(tag)) fail();
    if (tag.end) {
      expectEnd(tag, rowName_);
      inRow_ = false;
      return false;
    }
    if (!isLocal(tag.name, "c")) {
      if (!tag.selfClosing) skipElement(tag.name);
      continue;
    }
    clearCell(cell);
    for (const Attribute& attribute : attributes_) {
      const std::string_view n = attribute.name;
      if (n.size() != 1) continue;
      if (n[0] == 'r') cell.r = attribute.value;
      if (n[0] == 's') cell.s = attribute.value;
      if (n[0] == 't') cell.t = attribute.value;
    }
    if (!tag.selfClosing) readCellChildren(tag.name, cell);
    return true;
  }
}

void SheetDataScanner::readCellChildren(std::string_view name, CellXml& cell) {
  static constexpr std::string_view kEmpty = "";
  Tag tag;
  while (true) {
    if (!nextTag(tag)) fail();
    if (tag.end) {
      expectEnd(tag, name);
      return;
    }
    if (isLocal(tag.name, "v")) {
      cell.value = tag.selfClosing ? kEmpty : readText(tag.name, valueBuffer_);
    } else if (isLocal(tag.name, "f")) {
      cell.hasFormula = true;
      cell.formulaType = {};
      cell.formulaSi = {};
      cell.formulaRef = {};
      for (const Attribute& attribute : attributes_) {
        if (attribute.name == "t") cell.formulaType = attribute.value;
        if (attribute.name == "si") cell.formulaSi = attribute.value;
        if (attribute.name == "ref") cell.formulaRef = attribute.value;
      }
      cell.formula = tag.selfClosing ? kEmpty : readText(tag.name, formulaBuffer_);
    } else if (isLocal(tag.name, "is")) {
      cell.hasInline = true;
      cell.inlineText.clear();
      if (!tag.selfClosing) readInline(tag.name, cell.inlineText);
    } else if (!tag.selfClosing) {
      skipElement(tag.name);
    }
  }
}

SheetDataText findSheetData(std::string_view part) {
  std::size_t at = 0;
  int depth = 0;
  const auto skipPast = [&](std::string_view terminator) {
    const std::size_t end = part.find(terminator, at);
    if (end == std::string_view::npos) return false;
    at = end + terminator.size();
    return true;
  };
  while (true) {
    const std::size_t lt = part.find('<', at);
    if (lt == std::string_view::npos) return {};
    at = lt + 1;
    const std::string_view rest = part.substr(at);
    if (rest.starts_with("?")) {
      if (!skipPast("?>")) return {};
      continue;
    }
    if (rest.starts_with("!--")) {
      if (!skipPast("-->")) return {};
      continue;
    }
    if (rest.starts_with("![CDATA[")) {
      if (!skipPast("]]>")) return {};
      continue;
    }
    if (rest.starts_with("!")) return {};  // a DOCTYPE: the XML parser refuses the part
    if (rest.starts_with("/")) {
      if (--depth <= 0 || !skipPast(">")) return {};
      continue;
    }
    std::size_t nameEnd = at;
    while (nameEnd < part.size() && !isBlank(part[nameEnd]) && part[nameEnd] != '/' && part[nameEnd] != '>') ++nameEnd;
    const std::string_view name = part.substr(at, nameEnd - at);
    // The tag's end, past quoted values (which may hold '>').
    std::size_t end = nameEnd;
    char quote = 0;
    for (; end < part.size(); ++end) {
      const char c = part[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (end >= part.size()) return {};
    const bool selfClosing = part[end - 1] == '/';
    at = end + 1;
    if (depth == 1 && localOf(name) == "sheetData") {
      SheetDataText found;
      found.present = true;
      found.name = name;
      found.offset = at;
      found.elementBegin = lt;
      if (selfClosing) {
        found.selfClosing = true;
        found.elementEnd = at;
        return found;
      }
      // The last end tag of that name.
      const std::string closing = "</" + std::string(name);
      std::size_t close = part.size();
      while (true) {
        close = close == 0 ? std::string_view::npos : part.rfind(closing, close - 1);
        if (close == std::string_view::npos || close < at) return {};
        std::size_t after = close + closing.size();
        while (after < part.size() && isBlank(part[after])) ++after;
        if (after < part.size() && part[after] == '>') {
          found.content = part.substr(at, close - at);
          found.elementEnd = after + 1;
          return found;
        }
      }
    }
    if (!selfClosing) ++depth;
  }
}

}  // namespace tallowin::files::xlsx
