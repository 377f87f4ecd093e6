// Parses arbitrary formula text. Whatever parses must print to a text that
// parses again and prints the same: print(parse(print(parse(x)))) ==
// print(parse(x)).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "engine/FormulaParser.h"
#include "engine/FormulaPrinter.h"

namespace {

using tallowin::engine::SheetId;

// The longest formula the parser reads (FormulaParser.h); a printed formula
// can be longer than its input, and one too long to read back is no finding.
constexpr std::size_t kMaxFormulaLength = 8192;

constexpr SheetId kSheet1 = 1;
constexpr SheetId kScores = 2;

std::optional<SheetId> findSheet(std::string_view name) {
  if (name == "Sheet1") return kSheet1;
  if (name == "试卷分") return kScores;
  return std::nullopt;
}

std::string sheetName(SheetId id) {
  if (id == kSheet1) return "Sheet1";
  if (id == kScores) return "试卷分";
  return "";
}

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view first, std::string_view second) {
  std::fprintf(stderr, "formula_parser_fuzz: %s\n  input:  [%.*s]\n  print 1: [%.*s]\n  print 2: [%.*s]\n", what,
               static_cast<int>(input.size()), input.data(), static_cast<int>(first.size()), first.data(),
               static_cast<int>(second.size()), second.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace engine = tallowin::engine;
  if (size == 0) return 0;
  const auto input = tallowin::fuzz::splitFuzzInput(data, size);

  const engine::ParseContext parseContext{input.notation, input.origin, findSheet};
  const engine::PrintContext printContext{input.notation, input.origin, sheetName};

  const engine::ParsedFormula first = engine::parseFormula(input.text, parseContext);
  if (first.error) {
    if (first.tree) fail("parse reported an error and also returned a tree", input.text, "", "");
    return 0;
  }
  if (!first.tree) fail("parse returned neither a tree nor an error", input.text, "", "");

  const std::string printed = engine::printFormula(*first.tree, printContext);
  if (printed.size() > kMaxFormulaLength) return 0;  // bytes: never fewer than characters
  const engine::ParsedFormula second = engine::parseFormula(printed, parseContext);
  if (second.error) fail(("printed formula does not parse: " + second.error->message).c_str(), input.text, printed, "");
  if (!second.tree) fail("printed formula parsed to neither a tree nor an error", input.text, printed, "");

  const std::string reprinted = engine::printFormula(*second.tree, printContext);
  if (reprinted != printed) fail("printing the re-parsed formula gives another text", input.text, printed, reprinted);
  return 0;
}
