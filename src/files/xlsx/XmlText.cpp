#include "files/xlsx/XmlText.h"

#include <charconv>
#include <cmath>

namespace tallowin::files::xlsx {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// "_xHHHH_" at the start of `text`.
bool startsWithEscape(std::string_view text) {
  return text.size() >= 7 && text[0] == '_' && (text[1] == 'x' || text[1] == 'X') && isHex(text[2]) && isHex(text[3]) &&
         isHex(text[4]) && isHex(text[5]) && text[6] == '_';
}

void appendCodeEscape(std::string& out, std::uint32_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> static_cast<unsigned>(shift)) & 0xFU];
  out += '_';
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The length of the valid UTF-8 sequence at the start of `text` and its code
// point, or 0 when it is not valid UTF-8.
std::size_t utf8Sequence(std::string_view text, std::uint32_t& code) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, code = b0 & 0x1FU, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, code = b0 & 0x0FU, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, code = b0 & 0x07U, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0U) != 0x80U) return 0;
    code = (code << 6U) | (b & 0x3FU);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text, bool attribute) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of plain ASCII go out in one piece.
    std::size_t plain = i;
    while (plain < text.size()) {
      const char c = text[plain];
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == '&' || c == '<' ||
          c == '>' || c == '"' || c == '_')
        break;
      ++plain;
    }
    out.append(text.substr(i, plain - i));
    i = plain;
    if (i >= text.size()) break;

    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      std::uint32_t code = 0;
      const std::size_t length = utf8Sequence(text.substr(i), code);
      if (length == 0) {
        out += kReplacement;
        ++i;
      } else {
        if (code == 0xFFFE || code == 0xFFFF)
          appendCodeEscape(out, code);
        else
          out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '_':
        if (startsWithEscape(text.substr(i))) out += "_x005F";
        out += '_';
        break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\r': out += "&#13;"; break;
      default: appendCodeEscape(out, byte); break;
    }
    ++i;
  }
}

namespace {

// The text with each byte that is not part of valid UTF-8 replaced by U+FFFD:
// the engine takes UTF-8 only, and XML parsers pass such bytes through.
std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = utf8Sequence(text.substr(i), code);
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

bool isPlainUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = utf8Sequence(text.substr(i), code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string unescapeText(std::string_view raw) {
  std::string checked;
  std::string_view text = raw;
  if (!isPlainUtf8(raw)) {
    checked = validUtf8(raw);
    text = checked;
  }
  if (text.find('_') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '_' && startsWithEscape(text.substr(i))) {
      std::uint32_t code = 0;
      for (std::size_t k = 2; k < 6; ++k) code = code * 16 + static_cast<std::uint32_t>(hexValue(text[i + k]));
      if (code >= 0xD800 && code <= 0xDFFF)
        out += kReplacement;
      else
        appendUtf8(out, code);
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

void appendNumber(std::string& out, double number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

std::string numberText(double number) {
  std::string out;
  appendNumber(out, number);
  return out;
}

void appendInt(std::string& out, std::int64_t number) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

namespace {
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<double> parseXmlNumber(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseXmlInt(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> parseXmlBool(std::string_view text) {
  text = trimmed(text);
  if (text == "1" || text == "true") return true;
  if (text == "0" || text == "false") return false;
  return std::nullopt;
}

}  // namespace tallowin::files::xlsx
