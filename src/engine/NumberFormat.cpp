#include "engine/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "engine/functions/DateSerial.h"
#include "engine/functions/Rounding.h"

namespace tallowin::engine {
namespace {

constexpr double kLastSerial = 2958466;  // the day after 9999-12-31

struct Token {
  enum Kind { Literal, Digit, Point, Comma, Percent, Exponent, DatePart, General, At } kind;
  std::string text;  // the literal, the digit place (0 # ?), the date part, the exponent's sign
};

struct Condition {
  enum Op { Lt, Le, Gt, Ge, Eq, Ne } op;
  double operand;
  bool holds(double x) const {
    switch (op) {
      case Lt: return x < operand;
      case Le: return x <= operand;
      case Gt: return x > operand;
      case Ge: return x >= operand;
      case Eq: return x == operand;
      case Ne: return x != operand;
    }
    return false;
  }
};

struct Section {
  std::vector<Token> tokens;
  std::optional<Condition> condition;
  bool has(Token::Kind kind) const {
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) { return t.kind == kind; });
  }
};

// The sections of a code, split at the semicolons outside quotes, escapes
// and brackets.
std::vector<std::string_view> splitSections(std::string_view code) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false;
  bool bracketed = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracketed) {
      bracketed = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracketed = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == ';') {
      sections.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(code.substr(start));
  return sections;
}

std::size_t codePointLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - at);
}

std::size_t runOf(std::string_view text, std::size_t at, char lower) {
  std::size_t end = at;
  while (end < text.size() && (text[end] | 0x20) == lower) ++end;
  return end - at;
}

std::optional<Condition> parseCondition(std::string_view inside) {
  static constexpr std::array<std::pair<std::string_view, Condition::Op>, 6> kOps{{{"<=", Condition::Le},
                                                                                   {">=", Condition::Ge},
                                                                                   {"<>", Condition::Ne},
                                                                                   {"<", Condition::Lt},
                                                                                   {">", Condition::Gt},
                                                                                   {"=", Condition::Eq}}};
  for (const auto& [text, op] : kOps) {
    if (!inside.starts_with(text)) continue;
    const auto operand = parseNumberText(inside.substr(text.size()));
    if (!operand) return std::nullopt;
    return Condition{op, *operand};
  }
  return std::nullopt;
}

std::optional<Section> parseSection(std::string_view text) {
  Section section;
  auto literal = [&](std::string_view s) {
    if (!section.tokens.empty() && section.tokens.back().kind == Token::Literal)
      section.tokens.back().text += s;
    else
      section.tokens.push_back({Token::Literal, std::string(s)});
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const char lower = static_cast<char>(c | 0x20);
    if (c == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      literal(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '\\' || c == '_' || c == '*') {
      if (i + 1 >= text.size()) return std::nullopt;
      const std::size_t length = codePointLength(text, i + 1);
      if (c == '\\') literal(text.substr(i + 1, length));
      if (c == '_') literal(" ");
      i += 1 + length;
    } else if (c == '[') {
      const std::size_t end = text.find(']', i);
      if (end == std::string_view::npos) return std::nullopt;
      const std::string_view inside = text.substr(i + 1, end - i - 1);
      if (!inside.empty() && (inside[0] == '<' || inside[0] == '>' || inside[0] == '=')) {
        section.condition = parseCondition(inside);
        if (!section.condition) return std::nullopt;
      } else if (const std::string key = toUpperAscii(inside);
                 key == "H" || key == "HH" || key == "M" || key == "MM" || key == "S" || key == "SS") {
        section.tokens.push_back({Token::DatePart, "[" + std::string(1, static_cast<char>(key[0] | 0x20)) + "]"});
      }  // a colour or a locale: nothing to write
      i = end + 1;
    } else if (c == '0' || c == '#' || c == '?') {
      section.tokens.push_back({Token::Digit, std::string(1, c)});
      ++i;
    } else if (c == '.') {
      section.tokens.push_back({Token::Point, "."});
      ++i;
    } else if (c == ',') {
      section.tokens.push_back({Token::Comma, ","});
      ++i;
    } else if (c == '%') {
      section.tokens.push_back({Token::Percent, "%"});
      ++i;
    } else if (lower == 'e' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
      section.tokens.push_back({Token::Exponent, std::string(1, text[i + 1])});
      i += 2;
    } else if (equalsIgnoreAsciiCase(text.substr(i, 7), "General")) {
      section.tokens.push_back({Token::General, ""});
      i += 7;
    } else if (c == '@') {
      section.tokens.push_back({Token::At, ""});
      ++i;
    } else if (equalsIgnoreAsciiCase(text.substr(i, 5), "AM/PM")) {
      section.tokens.push_back({Token::DatePart, "AM/PM"});
      i += 5;
    } else if (equalsIgnoreAsciiCase(text.substr(i, 3), "A/P")) {
      section.tokens.push_back({Token::DatePart, "A/P"});
      i += 3;
    } else if (text.substr(i).starts_with("上午/下午")) {
      section.tokens.push_back({Token::DatePart, "上午/下午"});
      i += std::string_view("上午/下午").size();
    } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's' || lower == 'a') {
      const std::size_t run = runOf(text, i, lower);
      std::size_t kept = run;
      if (lower == 'y') kept = run <= 2 ? 2 : 4;
      if (lower == 'm' || lower == 'd') kept = std::min<std::size_t>(run, lower == 'm' ? 5 : 4);
      if (lower == 'h' || lower == 's') kept = std::min<std::size_t>(run, 2);
      if (lower == 'a' && run < 3) return std::nullopt;
      if (lower == 'a') kept = std::min<std::size_t>(run, 4);
      section.tokens.push_back({Token::DatePart, std::string(kept, lower)});
      i += run;
    } else if (isAsciiLetter(c)) {
      return std::nullopt;  // a letter no code has
    } else {
      const std::size_t length = codePointLength(text, i);
      literal(text.substr(i, length));
      i += length;
    }
  }
  // m and mm are minutes after an hour or before a second.
  std::optional<std::size_t> previous;
  for (std::size_t k = 0; k < section.tokens.size(); ++k) {
    Token& token = section.tokens[k];
    if (token.kind != Token::DatePart) continue;
    if (token.text == "m" || token.text == "mm") {
      bool minutes = previous && section.tokens[*previous].text.find('h') != std::string::npos;
      for (std::size_t n = k + 1; n < section.tokens.size() && !minutes; ++n) {
        if (section.tokens[n].kind != Token::DatePart) continue;
        minutes = section.tokens[n].text[0] == 's' || section.tokens[n].text == "[s]";
        break;
      }
      if (minutes) token.text = token.text == "m" ? "n" : "nn";
    }
    previous = k;
  }
  return section;
}

std::string twoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::optional<std::string> formatDate(double serial, const Section& section) {
  if (!(serial >= 0 && serial < kLastSerial)) return std::nullopt;
  std::int64_t day = static_cast<std::int64_t>(std::floor(serial));
  auto seconds = static_cast<std::int64_t>(std::llround((serial - static_cast<double>(day)) * 86400));
  if (seconds == 86400) {
    ++day;
    seconds = 0;
  }
  if (day >= static_cast<std::int64_t>(kLastSerial)) return std::nullopt;
  const functions::CivilDate date = functions::dateOf(day);
  const std::int64_t hour = seconds / 3600;
  const std::int64_t minute = seconds / 60 % 60;
  const std::int64_t second = seconds % 60;
  const auto weekday = static_cast<std::size_t>((day + 6) % 7);  // 0 Sunday: serial 1 is a Sunday
  const auto month = static_cast<std::size_t>(date.month - 1);
  static constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};
  static constexpr std::array<const char*, 7> kDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
  static constexpr std::array<const char*, 7> kChineseDays{"日", "一", "二", "三", "四", "五", "六"};
  const bool twelveHours = std::any_of(section.tokens.begin(), section.tokens.end(), [](const Token& t) {
    return t.kind == Token::DatePart && (t.text == "AM/PM" || t.text == "A/P" || t.text == "上午/下午");
  });
  const std::int64_t shownHour = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
  std::string out;
  for (const Token& token : section.tokens) {
    if (token.kind != Token::DatePart) {
      if (token.kind == Token::Literal) out += token.text;
      if (token.kind == Token::Point || token.kind == Token::Comma || token.kind == Token::Percent) out += token.text;
      continue;
    }
    const std::string& t = token.text;
    if (t == "yy")
      out += twoDigits(date.year % 100);
    else if (t == "yyyy")
      out += std::to_string(date.year);
    else if (t == "m")
      out += std::to_string(date.month);
    else if (t == "mm")
      out += twoDigits(date.month);
    else if (t == "mmm")
      out += std::string(kMonths[month]).substr(0, 3);
    else if (t == "mmmm")
      out += kMonths[month];
    else if (t == "mmmmm")
      out += kMonths[month][0];
    else if (t == "d")
      out += std::to_string(date.day);
    else if (t == "dd")
      out += twoDigits(date.day);
    else if (t == "ddd")
      out += std::string(kDays[weekday]).substr(0, 3);
    else if (t == "dddd")
      out += kDays[weekday];
    else if (t == "aaa")
      out += kChineseDays[weekday];
    else if (t == "aaaa")
      out += std::string("星期") + kChineseDays[weekday];
    else if (t == "h")
      out += std::to_string(shownHour);
    else if (t == "hh")
      out += twoDigits(shownHour);
    else if (t == "n")
      out += std::to_string(minute);
    else if (t == "nn")
      out += twoDigits(minute);
    else if (t == "s")
      out += std::to_string(second);
    else if (t == "ss")
      out += twoDigits(second);
    else if (t == "[h]")
      out += std::to_string(day * 24 + hour);
    else if (t == "[m]")
      out += std::to_string((day * 24 + hour) * 60 + minute);
    else if (t == "[s]")
      out += std::to_string(day * 86400 + seconds);
    else if (t == "AM/PM")
      out += hour < 12 ? "AM" : "PM";
    else if (t == "A/P")
      out += hour < 12 ? "A" : "P";
    else if (t == "上午/下午")
      out += hour < 12 ? "上午" : "下午";
  }
  return out;
}

// The digits of x rounded to `decimals` places, split at the point.
std::pair<std::string, std::string> roundedDigits(double x, int decimals) {
  const double rounded = functions::roundDecimal(x, decimals, functions::RoundingMode::HalfAwayFromZero);
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
  const std::string digits(buffer, result.ptr);
  const std::size_t point = digits.find('.');
  if (point == std::string::npos) return {digits, ""};
  return {digits.substr(0, point), digits.substr(point + 1)};
}

std::string grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::optional<std::string> formatDigits(double x, const Section& section) {
  const auto& tokens = section.tokens;
  // Where the integer places end: at the point, the exponent or the end.
  std::size_t integerEnd = tokens.size();
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].kind == Token::Point || tokens[k].kind == Token::Exponent) {
      integerEnd = k;
      break;
    }
  std::size_t lastDigit = 0;
  bool anyDigit = false;
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].kind == Token::Digit) {
      lastDigit = k;
      anyDigit = true;
    }
  int percents = 0;
  int thousands = 0;  // commas right after the last digit place
  bool grouping = false;
  std::string integerPlaces;
  std::string decimalPlaces;
  std::string exponentPlaces;
  bool inExponent = false;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.kind == Token::Percent) ++percents;
    if (token.kind == Token::Exponent) inExponent = true;
    if (token.kind == Token::Comma) {
      const bool afterAllDigits = !anyDigit || k > lastDigit;
      bool followedByDigitBeforePoint = false;
      for (std::size_t n = k + 1; n < integerEnd; ++n)
        if (tokens[n].kind == Token::Digit) followedByDigitBeforePoint = true;
      if (k < integerEnd && followedByDigitBeforePoint)
        grouping = true;
      else if (afterAllDigits || (k < integerEnd && !followedByDigitBeforePoint))
        ++thousands;
    }
    if (token.kind != Token::Digit) continue;
    if (inExponent)
      exponentPlaces += token.text;
    else if (k < integerEnd)
      integerPlaces += token.text;
    else
      decimalPlaces += token.text;
  }
  double value = std::fabs(x) * std::pow(100.0, percents) / std::pow(1000.0, thousands);
  std::int64_t exponent = 0;
  const bool scientific = section.has(Token::Exponent);
  if (scientific && value != 0) {
    const auto leading = static_cast<std::int64_t>(std::max<std::size_t>(integerPlaces.size(), 1));
    exponent = static_cast<std::int64_t>(std::floor(std::log10(value))) - (leading - 1);
    value /= std::pow(10.0, static_cast<double>(exponent));
    if (roundedDigits(value, static_cast<int>(decimalPlaces.size())).first.size() > static_cast<std::size_t>(leading)) {
      ++exponent;
      value /= 10;
    }
  }
  auto [integerDigits, decimalDigits] = roundedDigits(value, static_cast<int>(decimalPlaces.size()));
  const std::size_t zeros = static_cast<std::size_t>(
      std::count_if(integerPlaces.begin(), integerPlaces.end(), [](char c) { return c == '0' || c == '?'; }));
  if (integerDigits == "0" && zeros == 0) integerDigits.clear();
  if (integerDigits.size() < zeros) integerDigits.insert(0, zeros - integerDigits.size(), '0');
  if (integerDigits.size() == zeros) {  // a ? place without a digit is a space
    for (std::size_t p = 0; p < integerPlaces.size() && p < integerDigits.size(); ++p) {
      if (integerDigits[p] != '0') break;
      if (integerPlaces[integerPlaces.size() - zeros + p] == '?')
        integerDigits[p] = ' ';
      else
        break;
    }
  }
  if (grouping) integerDigits = grouped(integerDigits);
  // Trailing zeros of # places are dropped, of ? places made spaces.
  for (std::size_t p = decimalDigits.size(); p-- > 0;) {
    if (decimalDigits[p] != '0' || decimalPlaces[p] == '0') break;
    if (decimalPlaces[p] == '#')
      decimalDigits.erase(p, 1);
    else
      decimalDigits[p] = ' ';
  }
  std::string out;
  bool integerWritten = false;
  std::size_t decimalAt = 0;
  bool pastPoint = false;
  inExponent = false;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    switch (token.kind) {
      case Token::Literal: out += token.text; break;
      case Token::Percent: out += '%'; break;
      case Token::Point:
        out += '.';
        pastPoint = true;
        break;
      case Token::Comma: break;
      case Token::Exponent: {
        if (!integerWritten) out += integerDigits, integerWritten = true;
        out += 'E';
        if (exponent < 0)
          out += '-';
        else if (token.text == "+")
          out += '+';
        std::string e = std::to_string(std::llabs(exponent));
        const std::size_t width =
            static_cast<std::size_t>(std::count(exponentPlaces.begin(), exponentPlaces.end(), '0'));
        if (e.size() < width) e.insert(0, width - e.size(), '0');
        out += e;
        inExponent = true;
        break;
      }
      case Token::Digit:
        if (inExponent) break;
        if (!pastPoint) {
          if (!integerWritten) out += integerDigits;
          integerWritten = true;
        } else if (decimalAt < decimalDigits.size()) {
          out += decimalDigits[decimalAt++];
        }
        break;
      case Token::General: out += generalText(std::fabs(x)); break;
      case Token::At: out += generalText(x); break;
      case Token::DatePart: break;
    }
  }
  return out;
}

std::optional<std::vector<Section>> parseCode(std::string_view code) {
  std::vector<Section> sections;
  for (std::string_view text : splitSections(code)) {
    auto section = parseSection(text);
    if (!section) return std::nullopt;
    sections.push_back(std::move(*section));
  }
  if (sections.size() > 4) return std::nullopt;
  return sections;
}

// The section a number is written with, and whether it writes the sign.
std::pair<const Section*, bool> sectionFor(const std::vector<Section>& sections, double x) {
  const std::size_t numberSections = std::min<std::size_t>(sections.size(), 3);
  if (sections[0].condition || (numberSections > 1 && sections[1].condition)) {
    for (std::size_t i = 0; i < numberSections; ++i)
      if (!sections[i].condition || sections[i].condition->holds(x)) return {&sections[i], x < 0 && i != 1};
    return {nullptr, false};
  }
  if (numberSections == 1 || x > 0 || (x == 0 && numberSections == 2)) return {&sections[0], x < 0};
  if (x < 0) return {&sections[1], false};
  return {&sections[2], false};
}

}  // namespace

std::optional<std::string> formatNumber(double number, std::string_view code, DateSystem system) {
  if (!std::isfinite(number)) return std::nullopt;
  const auto sections = parseCode(code);
  if (!sections) return std::nullopt;
  const auto [section, signed_] = sectionFor(*sections, number);
  if (!section) return std::nullopt;
  const bool isDate = section->has(Token::DatePart);
  if (isDate) {
    if (number < 0) return std::nullopt;
    return formatDate(number + static_cast<double>(serialShift(system)), *section);
  }
  const bool hasPlaces = section->has(Token::Digit);
  const bool isGeneral = section->has(Token::General);
  if (!hasPlaces && !isGeneral && !section->has(Token::At)) {
    std::string out = signed_ ? "-" : "";
    for (const Token& token : section->tokens)
      if (token.kind == Token::Literal || token.kind == Token::Percent || token.kind == Token::Point) out += token.text;
    return out;
  }
  auto digits = formatDigits(number, *section);
  if (!digits) return std::nullopt;
  if (section->has(Token::At)) return digits;
  // A negative number that shows no digit but zeros shows no sign either
  // (-0.004 in "0.00" is "0.00"), as LibreOffice shows it.
  const bool showsOnlyZeros = digits->find_first_of("123456789") == std::string::npos;
  return signed_ && !showsOnlyZeros ? "-" + *digits : *digits;
}

std::string formatText(std::string_view text, std::string_view code) {
  const auto sections = parseCode(code);
  if (!sections) return std::string(text);
  const Section* section = nullptr;
  if (sections->size() == 4)
    section = &(*sections)[3];
  else if (sections->size() == 1 && (*sections)[0].has(Token::At))
    section = &(*sections)[0];
  if (!section) return std::string(text);
  std::string out;
  for (const Token& token : section->tokens) {
    if (token.kind == Token::Literal) out += token.text;
    if (token.kind == Token::At) out += text;
  }
  return out;
}

}  // namespace tallowin::engine
