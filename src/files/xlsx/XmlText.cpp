#include "files/xlsx/XmlText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tallowin::files::xlsx {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The code of the "_xHHHH_" at the start of `text`; nullopt when there is none.
std::optional<std::uint32_t> escapeAtStart(std::string_view text) {
  if (text.size() < 7 || text[0] != '_' || (text[1] != 'x' && text[1] != 'X') || text[6] != '_') return std::nullopt;
  return parseHex(text.substr(2, 4));
}

void appendCodeEscape(std::string& out, std::uint32_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> static_cast<unsigned>(shift)) & 0xFU];
  out += '_';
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

void appendEscaped(std::string& out, std::string_view text, bool attribute, bool codeEscapes) {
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
        if (code == 0xFFFE || code == 0xFFFF) {
          if (codeEscapes) appendCodeEscape(out, code);
        } else {
          out.append(text.substr(i, length));
        }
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
        if (codeEscapes && escapeAtStart(text.substr(i))) out += "_x005F";
        out += '_';
        break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (codeEscapes) appendCodeEscape(out, byte);
        break;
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

std::string plainText(std::string_view text) { return isPlainUtf8(text) ? std::string(text) : validUtf8(text); }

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
    const auto code = text[i] == '_' ? escapeAtStart(text.substr(i)) : std::nullopt;
    if (code) {
      if (*code >= 0xD800 && *code <= 0xDFFF)
        out += kReplacement;
      else
        appendUtf8(out, *code);
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

namespace {

constexpr std::array<double, 4> kPowersOfTen = {1, 10, 100, 1000};

// Marks and most other numbers of a sheet have at most three decimals: such
// a number, written as its digits with the decimal point put in, is the
// shortest text that reads back exactly, the same that std::to_chars gives,
// and costs a fraction of the general search. Below 1e9 no two texts of
// that many decimals read back as one number, so the text found is the
// shortest; integers from 100000 with trailing zeros are left to to_chars,
// which writes some of them shorter in scientific notation ("1e+05").
char* writeShortDecimal(char* out, double number) {
  if (!(std::abs(number) < 1e9) || number == 0) return nullptr;  // also NaN, and 0 with its sign
  for (std::size_t decimals = 0; decimals < kPowersOfTen.size(); ++decimals) {
    // The nearest integer, by conversion (cheaper than a call to the maths
    // library): only a number that is one exactly passes the test below.
    const double product = number * kPowersOfTen[decimals];
    const auto digits = static_cast<std::int64_t>(product + (product < 0 ? -0.5 : 0.5));
    if (static_cast<double>(digits) / kPowersOfTen[decimals] != number) continue;
    if (decimals == 0 && digits % 10 == 0 && (digits >= 100000 || digits <= -100000)) return nullptr;
    // Measured first, then written from the last digit back in place.
    auto rest = static_cast<std::uint64_t>(digits < 0 ? -digits : digits);
    std::size_t count = 1;
    for (std::uint64_t r = rest / 10; r != 0; r /= 10) ++count;
    const std::size_t whole = count > decimals ? count - decimals : 1;  // "0.05": one 0
    char* const end = out + (digits < 0 ? 1 : 0) + whole + (decimals > 0 ? decimals + 1 : 0);
    char* at = end;
    for (std::size_t i = 0; i < decimals; ++i, rest /= 10) *--at = static_cast<char>('0' + rest % 10);
    if (decimals > 0) *--at = '.';
    do {
      *--at = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (digits < 0) *--at = '-';
    return end;
  }
  return nullptr;
}

}  // namespace

char* writeNumber(char* out, double number) {
  if (char* const end = writeShortDecimal(out, number)) return end;
  return std::to_chars(out, out + kNumberRoom, number).ptr;
}

void appendNumber(std::string& out, double number) {
  char buffer[kNumberRoom];
  out.append(buffer, static_cast<std::size_t>(writeNumber(buffer, number) - buffer));
}

std::string numberText(double number) {
  std::string out;
  appendNumber(out, number);
  return out;
}

void appendInt(std::string& out, std::int64_t number) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

namespace {
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// "87.5", "-3", "100.25": the plain decimals sheets are made of, read by
// hand. Up to 15 digits make an integer a double holds exactly, and dividing
// it by an exact power of ten rounds once, as a correct reading does.
bool parseShortDecimal(std::string_view text, double& number) {
  static constexpr std::array<double, 16> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  // The digits before and after the point in one integer (wrapping past 19
  // digits does no harm: more than 15 are refused below).
  std::uint64_t digits = 0;
  const auto readDigits = [&] {
    const char* const first = at;
    for (; at != end && static_cast<unsigned char>(*at - '0') < 10; ++at)
      digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    return static_cast<std::size_t>(at - first);
  };
  const std::size_t whole = readDigits();
  std::size_t decimals = 0;
  if (at != end && *at == '.') {
    ++at;
    decimals = readDigits();
  }
  const std::size_t count = whole + decimals;
  if (at != end || count == 0 || count > 15) return false;
  const double value = static_cast<double>(static_cast<std::int64_t>(digits)) / kPowers[decimals];
  number = negative ? -value : value;
  return true;
}

}  // namespace

bool readXmlNumber(std::string_view text, double& number) {
  // A cell's number is its digits alone, read at once.
  if (!text.empty() && text.front() >= '-' && text.back() >= '0' && text.back() <= '9' &&
      parseShortDecimal(text, number))
    return true;
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  if (parseShortDecimal(text, number)) return true;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return false;
  number = value;
  return true;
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
