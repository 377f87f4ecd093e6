#include "frame/MarkRule.h"

#include <string>

#include "frame/Convert.h"

namespace tallowin::layout {

void putMarkRule(const host::Range& marks, double fullMark) {
  const host::Validation rule = marks.Validation();
  const std::string fullText = convert::numberText(fullMark);
  rule.Delete();
  rule.Add({.Type = host::xlValidateDecimal,
            .AlertStyle = host::xlValidAlertWarning,
            .Operator = host::xlBetween,
            .Formula1 = "0",
            .Formula2 = fullText});
  rule.IgnoreBlank(true);
  rule.ShowInput(false);
  rule.ShowError(true);
  rule.ErrorTitle("成绩无效");
  rule.ErrorMessage("你输入的成绩，已经超出了你设定的有效范围【0 - " + fullText + "】。请校正。");
  rule.IMEMode(host::xlIMEModeOff);
}

}  // namespace tallowin::layout
