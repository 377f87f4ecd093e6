#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TextUtil.h"

namespace tallowin::files::xlsx {

// Text as the workbook's XML carries it. XML 1.0 cannot hold most control
// characters, so the file format writes them as "_xHHHH_" (and a literal
// "_x0041_" as "_x005F_x0041_"); bytes that are not UTF-8 become U+FFFD.
// `attribute` also escapes quotes, tabs and line breaks. Parts outside the
// spreadsheet's own vocabulary (drawings, charts, the legacy drawing) know
// no "_xHHHH_": without `codeEscapes` an underscore stays as it is and a
// control character that XML cannot hold is left out.
void appendEscaped(std::string& out, std::string_view text, bool attribute, bool codeEscapes = true);
// Undoes the "_xHHHH_" escapes of text already read from the XML; bytes
// that are not UTF-8 become U+FFFD.
std::string unescapeText(std::string_view text);

// The same for parts that know no "_xHHHH_" (drawings, charts, the legacy
// drawing): only the bytes that are not UTF-8 become U+FFFD.
std::string plainText(std::string_view text);

// The engine's UTF-8 encoder and hexadecimal reader, for the file layer's use.
using engine::appendUtf8;
using engine::parseHex;

// Numbers in the shortest form that reads back exactly ("87.5", "0.1", "1e+20").
void appendNumber(std::string& out, double number);
// The same into `out`, which has room for kNumberRoom bytes; the end of what
// was written.
inline constexpr std::size_t kNumberRoom = 32;
char* writeNumber(char* out, double number);
std::string numberText(double number);
void appendInt(std::string& out, std::int64_t number);
// A finite number written in XML (blanks around it allowed); false, leaving
// `number` as it was, otherwise.
bool readXmlNumber(std::string_view text, double& number);
// The same as an optional. Inline, so that a cell's number reaches its
// reader in a register rather than through a returned pair in memory,
// which stalls the processor for every number of a sheet.
inline std::optional<double> parseXmlNumber(std::string_view text) {
  double number = 0;
  if (!readXmlNumber(text, number)) return std::nullopt;
  return number;
}
std::optional<std::int64_t> parseXmlInt(std::string_view text);
// xsd:boolean: "1", "0", "true", "false".
std::optional<bool> parseXmlBool(std::string_view text);

}  // namespace tallowin::files::xlsx
