#pragma once

namespace tallowin::scores {

// The derived scores of the current test, one decimal each, written row by
// row beside the raw marks: converted scores (ZSF, "折算分") rescale a mark
// to the test's converted full mark; standard scores (BZF, "标准分") say how
// many standard deviations a mark lies from the class mean.
class clsCalculate {
 public:
  void ZSF();
  void BZF();
};

}  // namespace tallowin::scores
