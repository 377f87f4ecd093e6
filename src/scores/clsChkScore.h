#pragma once

namespace tallowin::scores {

// The score check: walks the current test's raw marks and stops at each
// doubtful one, selecting it and saying what is wrong. Writes nothing.
class clsChkScore {
 public:
  void ChkScore();
};

}  // namespace tallowin::scores
