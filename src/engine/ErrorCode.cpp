#include "engine/ErrorCode.h"

#include <array>

#include "engine/TextUtil.h"

namespace tallowin::engine {
namespace {

struct ErrorName {
  ErrorCode code;
  std::string_view text;
};

constexpr std::array<ErrorName, 7> kErrorNames{{
    {ErrorCode::Null, "#NULL!"},
    {ErrorCode::Div0, "#DIV/0!"},
    {ErrorCode::Value, "#VALUE!"},
    {ErrorCode::Ref, "#REF!"},
    {ErrorCode::Name, "#NAME?"},
    {ErrorCode::Num, "#NUM!"},
    {ErrorCode::NA, "#N/A"},
}};

}  // namespace

std::string_view errorText(ErrorCode code) {
  for (const auto& entry : kErrorNames)
    if (entry.code == code) return entry.text;
  return "#VALUE!";
}

std::optional<ErrorCode> parseErrorText(std::string_view text) {
  for (const auto& entry : kErrorNames)
    if (equalsIgnoreAsciiCase(entry.text, text)) return entry.code;
  return std::nullopt;
}

}  // namespace tallowin::engine
