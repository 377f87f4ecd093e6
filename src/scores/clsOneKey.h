#pragma once

namespace tallowin::scores {

// One-key analysis: after one confirmation, the whole chain for the current
// test — score check, converted and standard scores, subject ranks, overall
// statistics and growth chart — each step skipped when it fails.
class clsOneKey {
 public:
  void OneKey();
};

}  // namespace tallowin::scores
