#include "print/FontMap.h"

#include <array>
#include <string>

namespace tallowin::print {
namespace {

// Sans faces by the names sheets give them (Chinese and Latin names, lower
// case for the Latin ones); every other name is a serif face.
constexpr std::array<std::string_view, 22> kSansNames{"黑体",
                                                      "微软雅黑",
                                                      "华文细黑",
                                                      "华文黑体",
                                                      "幼圆",
                                                      "等线",
                                                      "方正黑体",
                                                      "simhei",
                                                      "microsoft yahei",
                                                      "dengxian",
                                                      "youyuan",
                                                      "arial",
                                                      "arial unicode ms",
                                                      "tahoma",
                                                      "verdana",
                                                      "calibri",
                                                      "helvetica",
                                                      "segoe ui",
                                                      "wenquanyi micro hei",
                                                      "noto sans cjk sc",
                                                      "sans-serif",
                                                      "sans"};

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::string_view installedFace(std::string_view sheetFont) {
  const std::string name = lowerAscii(sheetFont);
  for (std::string_view sans : kSansNames)
    if (name == sans) return kHeiFace;
  return kSongFace;
}

}  // namespace tallowin::print
