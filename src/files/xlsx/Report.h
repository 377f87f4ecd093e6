#pragma once

#include <cstddef>
#include <set>
#include <string>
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
  XlsxReport finish();

 private:
  static void addOnce(std::vector<std::string>& lines, std::set<std::string>& seen, const std::string& line);
  XlsxReport report_;
  std::set<std::string> seenUnsupported_;
  std::set<std::string> seenNotes_;
  std::size_t unreadable_ = 0;
};

}  // namespace tallowin::files::xlsx
