#include "files/xlsx/Report.h"

namespace tallowin::files::xlsx {
namespace {
constexpr std::size_t kNamedFormulas = 10;
}

void Report::addOnce(std::vector<std::string>& lines, std::set<std::string>& seen, const std::string& line) {
  if (seen.insert(line).second) lines.push_back(line);
}

void Report::unsupported(const std::string& what) { addOnce(report_.unsupported, seenUnsupported_, what); }

void Report::note(const std::string& what) { addOnce(report_.notes, seenNotes_, what); }

void Report::unreadableFormula(const std::string& sheet, const std::string& cell, const std::string& why) {
  ++unreadable_;
  if (unreadable_ <= kNamedFormulas)
    note("工作表“" + sheet + "”的 " + cell + " 中的公式无法读取，保留了它上次计算的值：" + why);
}

XlsxReport Report::finish() {
  if (unreadable_ > kNamedFormulas)
    report_.notes.push_back("共有 " + std::to_string(unreadable_) + " 个公式无法读取，都保留了上次计算的值");
  return std::move(report_);
}

}  // namespace tallowin::files::xlsx
