#include "print/HeaderFooter.h"

#include <cctype>
#include <string>

namespace tallowin::print {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the style words of &"Name,Style": bold and italic in any mix; a
// style without either word is regular.
void applyStyle(std::string_view style, engine::Font& font) {
  auto has = [&](std::string_view word) { return style.find(word) != std::string_view::npos; };
  std::string lower(style);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto hasLower = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
  font.bold = has("加粗") || has("粗体") || hasLower("bold");
  font.italic = has("倾斜") || has("斜体") || hasLower("italic") || hasLower("oblique");
}

class Parser {
 public:
  Parser(std::string_view text, const PageFields& fields, const engine::Font& base)
      : text_(text), fields_(fields), font_(base) {}

  std::vector<TextRun> runs() {
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c != '&' || at_ >= text_.size()) {
        current_.push_back(c);
        continue;
      }
      code();
    }
    flush();
    return std::move(runs_);
  }

 private:
  void flush() {
    if (!current_.empty()) runs_.push_back({std::move(current_), font_, underline_});
    current_.clear();
  }
  // A change of font starts a new run.
  template <class Change>
  void change(Change&& apply) {
    flush();
    apply();
  }

  void code() {
    const char c = text_[at_];
    if (isDigit(c)) {
      std::size_t end = at_;
      while (end < text_.size() && end - at_ < 3 && isDigit(text_[end])) ++end;
      const double size = std::stod(std::string(text_.substr(at_, end - at_)));
      at_ = end;
      if (size >= 1) change([&] { font_.size = size; });
      return;
    }
    ++at_;
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case '&': current_.push_back('&'); return;
      case 'P': current_ += std::to_string(fields_.page + pageOffset()); return;
      case 'N': current_ += std::to_string(fields_.pages); return;
      case 'D': current_ += fields_.date; return;
      case 'T': current_ += fields_.time; return;
      case 'F': current_ += fields_.fileName; return;
      case 'Z': current_ += fields_.folder; return;
      case 'A': current_ += fields_.sheetName; return;
      case 'B': change([&] { font_.bold = !font_.bold; }); return;
      case 'I': change([&] { font_.italic = !font_.italic; }); return;
      case 'U':
      case 'E': change([&] { underline_ = !underline_; }); return;
      case 'K':
        for (int i = 0; i < 6 && at_ < text_.size() && isHex(text_[at_]); ++i) ++at_;
        return;
      case '"': fontCode(); return;
      default: return;  // &S, &X, &Y, &G, &L/&C/&R and unknown codes print nothing
    }
  }

  // &P+n or &P-n: the page number moved by n.
  int pageOffset() {
    if (at_ + 1 >= text_.size() || (text_[at_] != '+' && text_[at_] != '-') || !isDigit(text_[at_ + 1])) return 0;
    const int sign = text_[at_] == '-' ? -1 : 1;
    ++at_;
    int n = 0;
    while (at_ < text_.size() && isDigit(text_[at_]) && n < 100000) n = n * 10 + (text_[at_++] - '0');
    return sign * n;
  }

  void fontCode() {
    const std::size_t close = text_.find('"', at_);
    const std::string_view inside =
        text_.substr(at_, close == std::string_view::npos ? std::string_view::npos : close - at_);
    at_ = close == std::string_view::npos ? text_.size() : close + 1;
    const std::size_t comma = inside.find(',');
    const std::string_view name = inside.substr(0, comma);
    change([&] {
      if (!name.empty() && name != "-") font_.name = std::string(name);
      if (comma != std::string_view::npos) applyStyle(inside.substr(comma + 1), font_);
    });
  }

  std::string_view text_;
  const PageFields& fields_;
  engine::Font font_;
  bool underline_ = false;
  std::size_t at_ = 0;
  std::string current_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> headerFooterRuns(std::string_view section, const PageFields& fields, const engine::Font& base) {
  return Parser(section, fields, base).runs();
}

}  // namespace tallowin::print
