#pragma once

namespace tallowin::scores {

// The score check: walks the current test's raw marks and stops at each
// doubtful one, selecting it and saying what is wrong: a student's mark that
// is no number or out of range, and any mark down to row 999 in a row
// without a name, which belongs to no student yet enters the statistics.
// Writes nothing.
class clsChkScore {
 public:
  void ChkScore();
};

}  // namespace tallowin::scores
