#pragma once

namespace tallowin::setup {

// "自动完成表格": turns a freshly filled Settings sheet and Raw Score class
// list into a working workbook for the first test. It checks the inputs,
// computes the first test's conversion ratio, writes every sheet's title
// and the first test's name, copies the class list to the Converted Score,
// Standard Score and Subject Rank sheets, puts the entry rule on the first
// test's mark column and offers to sort the class by name, on all four
// per-student sheets alike so that each student's scores and ranks stay in
// the student's row. It can be run again: it rewrites the same cells.
class clsInitialize {
 public:
  void Initialize();
};

}  // namespace tallowin::setup
