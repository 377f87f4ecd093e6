#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"
#include "engine/Reference.h"

namespace tallowin::engine {

// A sheet name before "!" at the start of text: "试卷分!" or "'My marks'!".
struct SheetPrefix {
  std::string name;
  std::size_t length = 0;  // bytes taken, including the "!"
};
std::optional<SheetPrefix> parseSheetPrefix(std::string_view text);

// A sheet name as a formula or an address writes it: quoted when it holds
// anything but letters, digits, underscores and dots, starts with a digit,
// or reads as a reference.
std::string quoteSheetNameIfNeeded(std::string_view name);

// An address as the host's Range() takes it: an optional sheet, then one or
// more areas separated by commas ("A3:IV999", "11:13", "5:5,C5",
// "试卷分!$B$3:$B$42", "R3C:R999C" in R1C1 seen from `origin`).
struct AddressList {
  std::optional<std::string> sheet;
  std::vector<Area> areas;
};

// Throws EngineError(BadAddress) for malformed text.
AddressList parseAddress(std::string_view text, Notation notation, CellPos origin = {1, 1});

std::string formatAddress(const std::vector<Area>& areas, bool absolute);

}  // namespace tallowin::engine
