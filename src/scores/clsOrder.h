#pragma once

namespace tallowin::scores {

// The subject ranks of the current test: a copy of its raw marks on the
// Subject Rank sheet and, beside it, each student's rank in the class,
// computed by the spreadsheet's RANK and frozen into plain numbers.
class clsOrder {
 public:
  void Order();
};

}  // namespace tallowin::scores
