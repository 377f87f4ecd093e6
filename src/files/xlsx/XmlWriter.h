#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {

// Writes XML straight into a string: elements are opened and closed in
// order, attributes follow their element's opening, and an element closed
// without content is written "<x/>". Element and attribute names are string
// literals (kept by view); values are escaped as the file format wants.
class XmlWriter {
 public:
  // `declaration` starts the text with the XML declaration, as a part does;
  // a fragment of a part goes without.
  // `codeEscapes` (appendEscaped) for the spreadsheet's own parts.
  explicit XmlWriter(bool declaration = true, bool codeEscapes = true);
  void start(std::string_view name);
  void attr(std::string_view name, std::string_view value);
  void attr(std::string_view name, const char* value) { attr(name, std::string_view(value)); }
  void attr(std::string_view name, std::int64_t value);
  void attr(std::string_view name, int value) { attr(name, static_cast<std::int64_t>(value)); }
  void attr(std::string_view name, std::uint32_t value) { attr(name, static_cast<std::int64_t>(value)); }
  void attr(std::string_view name, std::size_t value) { attr(name, static_cast<std::int64_t>(value)); }
  void attrNumber(std::string_view name, double value);
  void attrBool(std::string_view name, bool value) { attr(name, value ? "1" : "0"); }
  void text(std::string_view text);
  void end();
  // <name>text</name>
  void element(std::string_view name, std::string_view text);
  std::string finish();

  // For the cell loop: the buffer itself, once every start tag is closed.
  std::string& raw();

 private:
  void closeStartTag();
  std::string out_;
  std::vector<std::string_view> open_;
  bool startPending_ = false;
  bool codeEscapes_ = true;
};

}  // namespace tallowin::files::xlsx
