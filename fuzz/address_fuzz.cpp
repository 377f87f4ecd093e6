// Parses arbitrary address text. Whatever parses must name at least one area,
// and the areas written back as an address (absolute and relative) must parse
// in A1 to the same areas.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "engine/Address.h"
#include "engine/Error.h"

namespace {

namespace engine = tallowin::engine;

// The longest address text parseAddress reads. Written back, an address can be
// longer than its input ("R1" is "$1:$1"); one too long to read back is no
// finding.
constexpr std::size_t kMaxAddressLength = 4096;

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view formatted) {
  std::fprintf(stderr, "address_fuzz: %s\n  input:     [%.*s]\n  formatted: [%.*s]\n", what,
               static_cast<int>(input.size()), input.data(), static_cast<int>(formatted.size()), formatted.data());
  std::abort();
}

void checkRoundTrip(const std::vector<engine::Area>& areas, bool absolute, std::string_view input) {
  const std::string formatted = engine::formatAddress(areas, absolute);
  if (formatted.size() > kMaxAddressLength) return;
  engine::AddressList again;
  try {
    again = engine::parseAddress(formatted, engine::Notation::A1);
  } catch (const engine::EngineError& error) {
    fail((std::string("formatted address does not parse: ") + error.what()).c_str(), input, formatted);
  }
  if (again.sheet) fail("formatted address parsed with a sheet", input, formatted);
  if (again.areas != areas) fail("formatted address parses to other areas", input, formatted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto input = tallowin::fuzz::splitFuzzInput(data, size);

  engine::AddressList parsed;
  try {
    parsed = engine::parseAddress(input.text, input.notation, input.origin);
  } catch (const engine::EngineError&) {
    return 0;  // malformed text is refused, as it should be
  }
  if (parsed.areas.empty()) fail("address parsed to no area", input.text, "");
  for (const auto& area : parsed.areas) {
    if (!engine::isValidArea(area)) fail("address parsed to an area outside the grid", input.text, "");
  }

  checkRoundTrip(parsed.areas, true, input.text);
  checkRoundTrip(parsed.areas, false, input.text);
  return 0;
}
