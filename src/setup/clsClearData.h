#pragma once

namespace tallowin::setup {

// "软件初始化": returns the class workbook to its empty state for a new class
// or term. The Settings sheet keeps one test row, numbered 1 and made the
// current test; the score sheets and the Overall Statistics sheet keep one
// test column; the Report sheet is wiped. Formats, the Raw Score headings
// A2:B2 and the Growth Chart sheet stay.
class clsClearData {
 public:
  void ClearData();
};

}  // namespace tallowin::setup
