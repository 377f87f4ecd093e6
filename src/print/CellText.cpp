#include "print/CellText.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/Coercion.h"
#include "engine/ErrorCode.h"
#include "engine/NumberFormat.h"
#include "engine/NumberText.h"

namespace tallowin::print {

// A number is shown through the engine's one formatter, as the cell shows
// it on screen and as TEXT writes it; a code it cannot read shows the
// General form.
std::string cellText(const engine::Value& value, std::string_view numberFormat) {
  if (value.isError()) return std::string(engine::errorText(value.asError()));
  if (value.isNumber()) {
    const double number = value.asNumber();
    if (!std::isfinite(number)) return engine::generalText(number);
    if (std::optional<std::string> shown =
            engine::formatNumber(number, numberFormat.empty() ? "General" : numberFormat))
      return std::move(*shown);
    return engine::generalText(number);
  }
  const auto text = engine::toText(value);
  return std::holds_alternative<std::string>(text) ? std::get<std::string>(text) : std::string();
}

}  // namespace tallowin::print
