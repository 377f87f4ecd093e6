#include "host/PrintTarget.h"

#include "engine/TextUtil.h"

namespace tallowin::host {
namespace {

constexpr std::string_view kPdfPrefix = "pdf:";
constexpr std::string_view kPrinterPrefix = "printer:";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && engine::equalsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string PrintTarget::text() const {
  return std::string(kind == Kind::PdfFolder ? kPdfPrefix : kPrinterPrefix) + place;
}

bool isBarePrintTargetPrefix(std::string_view text) {
  return engine::equalsIgnoreAsciiCase(text, kPdfPrefix) || engine::equalsIgnoreAsciiCase(text, kPrinterPrefix);
}

std::optional<PrintTarget> parsePrintTarget(std::string_view text) {
  for (const auto& [prefix, kind] :
       {std::pair{kPdfPrefix, PrintTarget::Kind::PdfFolder}, std::pair{kPrinterPrefix, PrintTarget::Kind::Printer}}) {
    if (startsWithIgnoringCase(text, prefix) && text.size() > prefix.size()) {
      return PrintTarget{kind, std::string(text.substr(prefix.size()))};
    }
  }
  return std::nullopt;
}

}  // namespace tallowin::host
