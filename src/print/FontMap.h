#pragma once

#include <string_view>

namespace tallowin::print {

// The installed faces the sheets' fonts are printed with.
inline constexpr std::string_view kSongFace = "AR PL UMing CN";      // fonts-arphic-uming
inline constexpr std::string_view kHeiFace = "WenQuanYi Micro Hei";  // fonts-wqy-microhei

// The installed face of the same style as a font named in a sheet: Song,
// Fangsong, Kai and other serif faces print in Ming (Song) type, Hei, YaHei
// and other sans faces in Hei type; a name not known prints in Song type, the
// spreadsheet's own default for Chinese text.
std::string_view installedFace(std::string_view sheetFont);

}  // namespace tallowin::print
