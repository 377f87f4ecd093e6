#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"

namespace tallowin::print {

// What the codes of a header or footer stand for on one page.
struct PageFields {
  int page = 1;           // &P
  int pages = 1;          // &N
  std::string date;       // &D
  std::string time;       // &T
  std::string fileName;   // &F
  std::string folder;     // &Z
  std::string sheetName;  // &A
};

// A piece of a header or footer written in one font.
struct TextRun {
  std::string text;
  engine::Font font;
  bool underline = false;
  bool operator==(const TextRun&) const = default;
};

// The runs of one section of a header or footer: its text with the codes
// replaced and the font changes applied, starting from `base`.
//   &P &N &D &T &F &Z &A   page, pages, date, time, file, folder, sheet
//   &P+n &P-n              the page number plus or minus n
//   &&                     an ampersand
//   &"Name,Style"          font name ("-" keeps it) and style words
//                          (常规/Regular, 加粗/Bold, 倾斜/Italic, in any mix)
//   &nn                    font size in points
//   &B &I &U &E            bold, italic, underline on or off
//   &S &X &Y &K&G          strike, super-, subscript, colour, picture: skipped
// An unknown code is dropped, as the spreadsheet prints nothing for it.
std::vector<TextRun> headerFooterRuns(std::string_view section, const PageFields& fields, const engine::Font& base);

}  // namespace tallowin::print
