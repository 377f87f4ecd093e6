#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tallowin::engine {

enum class HorizontalAlignment : std::uint8_t {
  General,
  Left,
  Center,
  Right,
  Fill,
  Justify,
  CenterAcrossSelection,
  Distributed
};
enum class VerticalAlignment : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

enum class LineStyle : std::uint8_t { None, Continuous, Dash, DashDot, DashDotDot, Dot, Double, SlantDashDot };
enum class BorderWeight : std::uint8_t { Hairline, Thin, Medium, Thick };

inline constexpr int kAutomaticColor = -4105;  // the spreadsheet's xlColorIndexAutomatic

struct Border {
  LineStyle style = LineStyle::None;
  BorderWeight weight = BorderWeight::Thin;
  int colorIndex = kAutomaticColor;
  bool operator==(const Border&) const = default;
};

enum class Edge : std::uint8_t { Left, Top, Right, Bottom };

struct Font {
  std::string name = "宋体";
  double size = 12;
  bool bold = false;
  bool italic = false;
  bool operator==(const Font&) const = default;
};

// Everything a cell's look is made of. Cells share formats through the
// StyleTable and keep only a StyleId.
struct CellFormat {
  Font font;
  HorizontalAlignment horizontal = HorizontalAlignment::General;
  VerticalAlignment vertical = VerticalAlignment::Center;
  bool wrapText = false;
  bool shrinkToFit = false;
  std::array<Border, 4> borders{};  // indexed by Edge
  std::string numberFormat = "General";
  bool locked = true;
  bool formulaHidden = false;

  Border& border(Edge e) { return borders[static_cast<std::size_t>(e)]; }
  const Border& border(Edge e) const { return borders[static_cast<std::size_t>(e)]; }
  bool operator==(const CellFormat&) const = default;
};

using StyleId = std::uint32_t;
inline constexpr StyleId kDefaultStyle = 0;

// Interns formats: equal formats get the same id, id 0 is the default format.
class StyleTable {
 public:
  StyleTable();
  StyleId intern(const CellFormat& format);
  const CellFormat& get(StyleId id) const;
  std::size_t size() const { return formats_.size(); }

 private:
  struct Hash {
    std::size_t operator()(const CellFormat& f) const;
  };
  std::vector<CellFormat> formats_;
  std::unordered_map<CellFormat, StyleId, Hash> ids_;
};

}  // namespace tallowin::engine
