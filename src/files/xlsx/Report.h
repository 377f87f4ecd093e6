#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/xlsx/Xlsx.h"

namespace tallowin::files::xlsx {

// Collects the report of a read: each line once, in the order first met,
// and long lists (formulas that cannot be read) cut to their first few.
class Report {
 public:
  void unsupported(const std::string& what);
  void note(const std::string& what);
  // A formula kept as its last value; the first few are named one by one.
  void unreadableFormula(const std::string& sheet, const std::string& cell, const std::string& why);
  // Adds what `later` collected as if its calls had come here after ours:
  // sheets read side by side, each into a report of its own, report as if
  // they had been read one after another.
  void append(Report&& later);
  XlsxReport finish();

 private:
  enum class Kind { Unsupported, Note, UnreadableFormula };
  void add(Kind kind, const std::string& line);
  std::vector<std::pair<Kind, std::string>> lines_;  // in the order first met
  std::set<std::pair<bool, std::string>> seen_;      // (unsupported?, line)
  std::size_t unreadable_ = 0;                       // formulas met, named or not
};

}  // namespace tallowin::files::xlsx
