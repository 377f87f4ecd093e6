#include "print/CellText.h"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/Coercion.h"
#include "engine/ErrorCode.h"

namespace tallowin::print {
namespace {

struct FixedFormat {
  int decimals = 0;
  bool percent = false;
};

// "0", "0.00", "0.0%", "0.00_ " and the like; nothing for another format.
std::optional<FixedFormat> fixedFormat(std::string_view format) {
  if (format.empty() || format.front() != '0') return std::nullopt;
  FixedFormat fixed;
  std::size_t at = 1;
  if (at < format.size() && format[at] == '.') {
    ++at;
    while (at < format.size() && format[at] == '0') {
      ++fixed.decimals;
      ++at;
    }
    if (fixed.decimals == 0) return std::nullopt;
  }
  if (at < format.size() && format[at] == '%') {
    fixed.percent = true;
    ++at;
  }
  if (format.substr(at) == "_ " || format.substr(at) == "_)") at = format.size();
  if (at != format.size()) return std::nullopt;
  return fixed;
}

// Halves away from zero, as a displayed number rounds. The spreadsheet
// rounds the number's 15-digit decimal form (2.345 shows as 2.35 although
// the double is a little below it), so the scaled value is read back from
// that form before rounding.
std::string fixedText(double number, const FixedFormat& fixed) {
  const double scaled = fixed.percent ? number * 100 : number;
  const double factor = std::pow(10.0, fixed.decimals);
  const double decimal = std::stod(fmt::format("{:.15g}", scaled * factor));
  double rounded = std::round(decimal) / factor;
  if (rounded == 0) rounded = 0;  // no "-0.00"
  return fmt::format("{:.{}f}{}", rounded, fixed.decimals, fixed.percent ? "%" : "");
}

}  // namespace

std::string cellText(const engine::Value& value, std::string_view numberFormat) {
  if (value.isError()) return std::string(engine::errorText(value.asError()));
  if (value.isNumber()) {
    const std::optional<FixedFormat> fixed = fixedFormat(numberFormat);
    if (fixed && std::isfinite(value.asNumber())) return fixedText(value.asNumber(), *fixed);
  }
  const auto text = engine::toText(value);
  return std::holds_alternative<std::string>(text) ? std::get<std::string>(text) : std::string();
}

}  // namespace tallowin::print
