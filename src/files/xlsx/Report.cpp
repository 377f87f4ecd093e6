#include "files/xlsx/Report.h"

namespace tallowin::files::xlsx {
namespace {
constexpr std::size_t kNamedFormulas = 10;
}

// A formula's line is a note like any other.
void Report::add(Kind kind, const std::string& line) {
  if (seen_.emplace(kind == Kind::Unsupported, line).second) lines_.emplace_back(kind, line);
}

void Report::unsupported(const std::string& what) { add(Kind::Unsupported, what); }

void Report::note(const std::string& what) { add(Kind::Note, what); }

void Report::unreadableFormula(const std::string& sheet, const std::string& cell, const std::string& why) {
  ++unreadable_;
  if (unreadable_ <= kNamedFormulas)
    add(Kind::UnreadableFormula, "工作表“" + sheet + "”的 " + cell + " 中的公式无法读取，保留了它上次计算的值：" + why);
}

// `later` named its own first formulas; here only as many of them as are
// still among the first few of both.
void Report::append(Report&& later) {
  std::size_t named = unreadable_ < kNamedFormulas ? kNamedFormulas - unreadable_ : 0;
  for (auto& [kind, line] : later.lines_) {
    if (kind == Kind::UnreadableFormula) {
      if (named == 0) continue;
      --named;
    }
    add(kind, line);
  }
  unreadable_ += later.unreadable_;
}

XlsxReport Report::finish() {
  XlsxReport report;
  for (auto& [kind, line] : lines_) (kind == Kind::Unsupported ? report.unsupported : report.notes).push_back(line);
  if (unreadable_ > kNamedFormulas)
    report.notes.push_back("共有 " + std::to_string(unreadable_) + " 个公式无法读取，都保留了上次计算的值");
  return report;
}

}  // namespace tallowin::files::xlsx
