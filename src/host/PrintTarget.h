#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallowin::host {

// Where printing goes: PDF files in a folder ("pdf:FOLDER") or a printer by
// its name ("printer:NAME").
struct PrintTarget {
  enum class Kind { PdfFolder, Printer };
  Kind kind = Kind::PdfFolder;
  std::string place;  // the folder or the printer's name, never empty

  // The target as a setting's text: "pdf:." or "printer:NAME".
  std::string text() const;
  bool operator==(const PrintTarget&) const = default;
};

// Reads "pdf:FOLDER" or "printer:NAME" (the prefix in any case); nothing for
// any other text or an empty folder or name.
std::optional<PrintTarget> parsePrintTarget(std::string_view text);

// True for "pdf:" or "printer:" (the prefix in any case) with nothing after
// it: the kind of a target without its folder or printer.
bool isBarePrintTargetPrefix(std::string_view text);

}  // namespace tallowin::host
