#include "files/xlsx/StylesXml.h"

#include <algorithm>
#include <array>
#include <map>

#include "files/xlsx/Fail.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/Report.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {
namespace {

using engine::Border;
using engine::BorderWeight;
using engine::CellFormat;
using engine::HorizontalAlignment;
using engine::LineStyle;
using engine::VerticalAlignment;

// ---- tables ----

// The file format's border styles and the line style and weight each one is.
struct BorderStyleName {
  std::string_view name;
  LineStyle style;
  BorderWeight weight;
};
constexpr std::array<BorderStyleName, 13> kBorderStyles = {{
    {"hair", LineStyle::Continuous, BorderWeight::Hairline},
    {"thin", LineStyle::Continuous, BorderWeight::Thin},
    {"medium", LineStyle::Continuous, BorderWeight::Medium},
    {"thick", LineStyle::Continuous, BorderWeight::Thick},
    {"dashed", LineStyle::Dash, BorderWeight::Thin},
    {"mediumDashed", LineStyle::Dash, BorderWeight::Medium},
    {"dotted", LineStyle::Dot, BorderWeight::Thin},
    {"dashDot", LineStyle::DashDot, BorderWeight::Thin},
    {"mediumDashDot", LineStyle::DashDot, BorderWeight::Medium},
    {"dashDotDot", LineStyle::DashDotDot, BorderWeight::Thin},
    {"mediumDashDotDot", LineStyle::DashDotDot, BorderWeight::Medium},
    {"double", LineStyle::Double, BorderWeight::Thick},
    {"slantDashDot", LineStyle::SlantDashDot, BorderWeight::Medium},
}};

// The nearest style the file format has for a line: the exact pair when
// there is one, else the style of that line kind whose weight is closest.
std::string_view borderStyleName(const Border& border) {
  std::string_view best;
  int bestDistance = 100;
  for (const BorderStyleName& entry : kBorderStyles) {
    if (entry.style != border.style) continue;
    const int distance = std::abs(static_cast<int>(entry.weight) - static_cast<int>(border.weight));
    if (distance < bestDistance) best = entry.name, bestDistance = distance;
  }
  return best;
}

const BorderStyleName* findBorderStyle(std::string_view name) {
  for (const BorderStyleName& entry : kBorderStyles)
    if (entry.name == name) return &entry;
  return nullptr;
}

constexpr std::array<std::pair<HorizontalAlignment, std::string_view>, 8> kHorizontal = {{
    {HorizontalAlignment::General, "general"},
    {HorizontalAlignment::Left, "left"},
    {HorizontalAlignment::Center, "center"},
    {HorizontalAlignment::Right, "right"},
    {HorizontalAlignment::Fill, "fill"},
    {HorizontalAlignment::Justify, "justify"},
    {HorizontalAlignment::CenterAcrossSelection, "centerContinuous"},
    {HorizontalAlignment::Distributed, "distributed"},
}};
constexpr std::array<std::pair<VerticalAlignment, std::string_view>, 5> kVertical = {{
    {VerticalAlignment::Top, "top"},
    {VerticalAlignment::Center, "center"},
    {VerticalAlignment::Bottom, "bottom"},
    {VerticalAlignment::Justify, "justify"},
    {VerticalAlignment::Distributed, "distributed"},
}};

template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [e, name] : table)
    if (e == value) return name;
  return table.front().second;
}

template <class E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
  for (const auto& [e, n] : table)
    if (n == name) return e;
  return std::nullopt;
}

// The spreadsheet's default palette: ColorIndex 1 to 56. The file writes
// ColorIndex n as the indexed colour n + 7 (indexed 0 to 7 repeat the
// first eight colours).
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};
constexpr int kIndexedOffset = 7;

int nearestColorIndex(std::uint32_t rgb) {
  int best = 1;
  long bestDistance = -1;
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    long distance = 0;
    for (unsigned shift : {16U, 8U, 0U}) {
      const long d = static_cast<long>((rgb >> shift) & 0xFFU) - static_cast<long>((kPalette[i] >> shift) & 0xFFU);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) best = static_cast<int>(i) + 1, bestDistance = distance;
  }
  return best;
}

// A <color> element as a ColorIndex: indexed and rgb colours by the palette,
// automatic, system (indexed 64 and up) and theme colours as automatic.
int colorIndexOf(const pugi::xml_node& color) {
  if (!color) return engine::kAutomaticColor;
  if (const auto indexed = parseXmlInt(value(color, "indexed"))) {
    if (*indexed >= 0 && *indexed <= kIndexedOffset) return static_cast<int>(*indexed) + 1;
    if (*indexed > kIndexedOffset && *indexed <= kIndexedOffset + 56)
      return static_cast<int>(*indexed) - kIndexedOffset;
    return engine::kAutomaticColor;
  }
  const std::string_view rgb = value(color, "rgb");
  if (rgb.size() == 8 || rgb.size() == 6) {
    if (const auto number = parseHex(rgb.substr(rgb.size() - 6))) return nearestColorIndex(*number);
  }
  return engine::kAutomaticColor;
}

// Built-in number formats: the ones every locale shares, then the
// simplified-Chinese date and time formats.
constexpr std::array<std::pair<int, std::string_view>, 47> kBuiltinFormats = {{
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {27, "yyyy\"年\"m\"月\""},
    {28, "m\"月\"d\"日\""},
    {29, "m\"月\"d\"日\""},
    {30, "m-d-yy"},
    {31, "yyyy\"年\"m\"月\"d\"日\""},
    {32, "h\"时\"mm\"分\""},
    {33, "h\"时\"mm\"分\"ss\"秒\""},
    {34, "上午/下午h\"时\"mm\"分\""},
    {35, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
    {36, "yyyy\"年\"m\"月\""},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
    {50, "yyyy\"年\"m\"月\""},
    {51, "m\"月\"d\"日\""},
    {52, "yyyy\"年\"m\"月\""},
    {53, "m\"月\"d\"日\""},
    {54, "m\"月\"d\"日\""},
    {55, "上午/下午h\"时\"mm\"分\""},
    {56, "上午/下午h\"时\"mm\"分\"ss\"秒\""},
    {57, "yyyy\"年\"m\"月\""},
    {58, "m\"月\"d\"日\""},
}};
// The writer uses a built-in id only where every locale shows the same format.
constexpr std::array<int, 11> kPortableBuiltins = {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 49};
constexpr std::int64_t kFirstCustomFormat = 164;

std::optional<int> portableBuiltinId(std::string_view format) {
  for (int id : kPortableBuiltins)
    if (builtinNumberFormat(id) == format) return id;
  return std::nullopt;
}

// ---- what one xf is made of ----

struct XfParts {
  std::size_t font;
  std::size_t border;
  std::int64_t numFmt;
};

template <class T>
std::size_t indexIn(std::vector<T>& list, const T& item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) return static_cast<std::size_t>(it - list.begin());
  list.push_back(item);
  return list.size() - 1;
}

void writeColor(XmlWriter& xml, int colorIndex) {
  xml.start("color");
  if (colorIndex >= 1 && colorIndex <= 56)
    xml.attr("indexed", colorIndex + kIndexedOffset);
  else
    xml.attr("auto", "1");
  xml.end();
}

void writeFont(XmlWriter& xml, const engine::Font& font) {
  xml.start("font");
  if (font.bold) {
    xml.start("b");
    xml.end();
  }
  if (font.italic) {
    xml.start("i");
    xml.end();
  }
  xml.start("sz");
  xml.attrNumber("val", font.size);
  xml.end();
  xml.start("name");
  xml.attr("val", font.name);
  xml.end();
  xml.end();
}

void writeBorder(XmlWriter& xml, const std::array<Border, 4>& borders) {
  xml.start("border");
  // The file's order of the edges: left, right, top, bottom, diagonal.
  for (const auto& [edge, name] : {std::pair{engine::Edge::Left, "left"}, std::pair{engine::Edge::Right, "right"},
                                   std::pair{engine::Edge::Top, "top"}, std::pair{engine::Edge::Bottom, "bottom"}}) {
    const Border& border = borders[static_cast<std::size_t>(edge)];
    xml.start(name);
    if (border.style != LineStyle::None) {
      xml.attr("style", borderStyleName(border));
      writeColor(xml, border.colorIndex);
    }
    xml.end();
  }
  xml.start("diagonal");
  xml.end();
  xml.end();
}

// The border an edge reads back as from what writeBorder wrote.
Border borderReadBack(const Border& border) {
  if (border.style == LineStyle::None) return Border{};
  const BorderStyleName* entry = findBorderStyle(borderStyleName(border));
  const int color = border.colorIndex >= 1 && border.colorIndex <= 56 ? border.colorIndex : engine::kAutomaticColor;
  return Border{entry->style, entry->weight, color};
}

bool alignmentIsDefault(const CellFormat& f) {
  // The file format's own defaults: general, bottom, no wrap, no shrink.
  return f.horizontal == HorizontalAlignment::General && f.vertical == VerticalAlignment::Bottom && !f.wrapText &&
         !f.shrinkToFit;
}

void writeAlignment(XmlWriter& xml, const CellFormat& f) {
  xml.start("alignment");
  if (f.horizontal != HorizontalAlignment::General) xml.attr("horizontal", nameOf(kHorizontal, f.horizontal));
  if (f.vertical != VerticalAlignment::Bottom) xml.attr("vertical", nameOf(kVertical, f.vertical));
  if (f.wrapText) xml.attr("wrapText", "1");
  if (f.shrinkToFit) xml.attr("shrinkToFit", "1");
  xml.end();
}

}  // namespace

std::string_view builtinNumberFormat(std::int64_t id) {
  for (const auto& [builtin, text] : kBuiltinFormats)
    if (builtin == id) return text;
  return {};
}

// ---- StyleWriter ----

StyleWriter::StyleWriter(const engine::StyleTable& table) : table_(table), xfOfStyle_(table.size(), -1) {
  xfOfStyle_[engine::kDefaultStyle] = 0;
  styleOfXf_.push_back(engine::kDefaultStyle);
}

std::uint32_t StyleWriter::xfIndex(engine::StyleId id) {
  if (id >= xfOfStyle_.size()) id = engine::kDefaultStyle;
  std::int64_t& xf = xfOfStyle_[id];
  if (xf < 0) {
    xf = static_cast<std::int64_t>(styleOfXf_.size());
    styleOfXf_.push_back(id);
  }
  return static_cast<std::uint32_t>(xf);
}

std::string StyleWriter::write() const {
  const CellFormat defaults;
  std::vector<engine::Font> fonts{defaults.font};
  std::vector<std::array<Border, 4>> borders{std::array<Border, 4>{}};
  std::vector<std::string> customFormats;
  std::vector<XfParts> xfs;
  for (engine::StyleId id : styleOfXf_) {
    const CellFormat& f = table_.get(id);
    std::int64_t numFmt = 0;
    if (const auto builtin = portableBuiltinId(f.numberFormat))
      numFmt = *builtin;
    else
      numFmt = kFirstCustomFormat + static_cast<std::int64_t>(indexIn(customFormats, f.numberFormat));
    xfs.push_back({indexIn(fonts, f.font), indexIn(borders, f.borders), numFmt});
  }

  XmlWriter xml;
  xml.start("styleSheet");
  xml.attr("xmlns", names::kMainNs);
  if (!customFormats.empty()) {
    xml.start("numFmts");
    xml.attr("count", customFormats.size());
    for (std::size_t i = 0; i < customFormats.size(); ++i) {
      xml.start("numFmt");
      xml.attr("numFmtId", kFirstCustomFormat + static_cast<std::int64_t>(i));
      xml.attr("formatCode", customFormats[i]);
      xml.end();
    }
    xml.end();
  }
  xml.start("fonts");
  xml.attr("count", fonts.size());
  for (const engine::Font& font : fonts) writeFont(xml, font);
  xml.end();
  // The two fills every styles part must have; the host keeps no fills.
  xml.start("fills");
  xml.attr("count", 2);
  for (const char* pattern : {"none", "gray125"}) {
    xml.start("fill");
    xml.start("patternFill");
    xml.attr("patternType", pattern);
    xml.end();
    xml.end();
  }
  xml.end();
  xml.start("borders");
  xml.attr("count", borders.size());
  for (const auto& border : borders) writeBorder(xml, border);
  xml.end();

  // The one cell style, Normal, is the default format.
  xml.start("cellStyleXfs");
  xml.attr("count", 1);
  xml.start("xf");
  xml.attr("numFmtId", 0);
  xml.attr("fontId", 0);
  xml.attr("fillId", 0);
  xml.attr("borderId", 0);
  if (!alignmentIsDefault(defaults)) writeAlignment(xml, defaults);
  xml.end();
  xml.end();

  xml.start("cellXfs");
  xml.attr("count", xfs.size());
  for (std::size_t i = 0; i < xfs.size(); ++i) {
    const CellFormat& f = table_.get(styleOfXf_[i]);
    const XfParts& parts = xfs[i];
    const bool alignment = !alignmentIsDefault(f);
    const bool protection = !f.locked || f.formulaHidden;
    xml.start("xf");
    xml.attr("numFmtId", parts.numFmt);
    xml.attr("fontId", parts.font);
    xml.attr("fillId", 0);
    xml.attr("borderId", parts.border);
    xml.attr("xfId", 0);
    if (parts.numFmt != 0) xml.attr("applyNumberFormat", "1");
    if (parts.font != 0) xml.attr("applyFont", "1");
    if (parts.border != 0) xml.attr("applyBorder", "1");
    if (alignment) xml.attr("applyAlignment", "1");
    if (protection) xml.attr("applyProtection", "1");
    if (alignment) writeAlignment(xml, f);
    if (protection) {
      xml.start("protection");
      if (!f.locked) xml.attr("locked", "0");
      if (f.formulaHidden) xml.attr("hidden", "1");
      xml.end();
    }
    xml.end();
  }
  xml.end();

  xml.start("cellStyles");
  xml.attr("count", 1);
  xml.start("cellStyle");
  xml.attr("name", "Normal");
  xml.attr("xfId", 0);
  xml.attr("builtinId", 0);
  xml.end();
  xml.end();
  return xml.finish();
}

std::vector<std::pair<std::uint32_t, CellFormat>> StyleWriter::inexactFormats() const {
  std::vector<std::pair<std::uint32_t, CellFormat>> inexact;
  for (std::size_t i = 0; i < styleOfXf_.size(); ++i) {
    const CellFormat& f = table_.get(styleOfXf_[i]);
    for (const Border& border : f.borders) {
      if (borderReadBack(border) != border) {
        inexact.emplace_back(static_cast<std::uint32_t>(i), f);
        break;
      }
    }
  }
  return inexact;
}

// ---- reading ----

namespace {

engine::Font readFont(const pugi::xml_node& node, Report& report) {
  engine::Font font;
  font.name = "Calibri";  // the file format's usual font when a font names none
  font.size = 11;
  if (const pugi::xml_node name = child(node, "name")) font.name = unescapeText(value(name, "val"));
  if (const pugi::xml_node size = child(node, "sz"))
    if (const auto points = parseXmlNumber(value(size, "val")); points && *points >= 1 && *points <= 409)
      font.size = *points;
  auto flag = [&](std::string_view element) {
    const pugi::xml_node n = child(node, element);
    if (!n) return false;
    const pugi::xml_attribute val = n.attribute("val");
    return !val || parseXmlBool(val.value()).value_or(true);
  };
  font.bold = flag("b");
  font.italic = flag("i");
  if (flag("u") || flag("strike")) report.unsupported("字体的下划线和删除线");
  if (const pugi::xml_node color = child(node, "color")) {
    const int index = colorIndexOf(color);
    if (index != engine::kAutomaticColor && index != 1 && !attribute(color, "theme")) report.unsupported("字体颜色");
  }
  return font;
}

std::array<Border, 4> readBorder(const pugi::xml_node& node) {
  std::array<Border, 4> borders{};
  const std::pair<engine::Edge, std::array<std::string_view, 2>> edges[] = {
      {engine::Edge::Left, {"left", "start"}},
      {engine::Edge::Right, {"right", "end"}},
      {engine::Edge::Top, {"top", "top"}},
      {engine::Edge::Bottom, {"bottom", "bottom"}},
  };
  for (const auto& [edge, elementNames] : edges) {
    pugi::xml_node element = child(node, elementNames[0]);
    if (!element) element = child(node, elementNames[1]);
    if (!element) continue;
    const BorderStyleName* style = findBorderStyle(value(element, "style"));
    if (!style) continue;
    borders[static_cast<std::size_t>(edge)] =
        Border{style->style, style->weight, colorIndexOf(child(element, "color"))};
  }
  return borders;
}

void readAlignment(const pugi::xml_node& node, CellFormat& format) {
  if (const auto h = valueOf(kHorizontal, value(node, "horizontal"))) format.horizontal = *h;
  if (const auto v = valueOf(kVertical, value(node, "vertical"))) format.vertical = *v;
  format.wrapText = parseXmlBool(value(node, "wrapText")).value_or(false);
  format.shrinkToFit = parseXmlBool(value(node, "shrinkToFit")).value_or(false);
}

template <class T>
const T& pick(const std::vector<T>& list, const pugi::xml_node& xf, const char* attributeName, const T& fallback) {
  const auto index = parseXmlInt(value(xf, attributeName));
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= list.size()) return fallback;
  return list[static_cast<std::size_t>(*index)];
}

}  // namespace

std::vector<CellFormat> readStyles(const pugi::xml_node& styleSheet, std::string_view fileName, std::size_t maxStyles,
                                   Report& report) {
  std::map<std::int64_t, std::string> customFormats;
  forEachChild(child(styleSheet, "numFmts"), "numFmt", [&](const pugi::xml_node& node) {
    if (const auto id = parseXmlInt(value(node, "numFmtId")))
      customFormats[*id] = unescapeText(value(node, "formatCode"));
  });

  std::vector<engine::Font> fonts;
  forEachChild(child(styleSheet, "fonts"), "font", [&](const pugi::xml_node& node) {
    if (fonts.size() < maxStyles) fonts.push_back(readFont(node, report));
  });
  std::vector<std::array<Border, 4>> borders;
  forEachChild(child(styleSheet, "borders"), "border", [&](const pugi::xml_node& node) {
    if (borders.size() < maxStyles) borders.push_back(readBorder(node));
  });
  std::vector<bool> fillShown;  // a fill other than none (or the gray125 every file has)
  forEachChild(child(styleSheet, "fills"), "fill", [&](const pugi::xml_node& node) {
    const std::string_view pattern = value(child(node, "patternFill"), "patternType");
    const bool shown = child(node, "gradientFill") || (!pattern.empty() && pattern != "none" && pattern != "gray125");
    if (fillShown.size() < maxStyles) fillShown.push_back(shown);
  });

  std::vector<CellFormat> formats;
  const CellFormat plain;
  const engine::Font fallbackFont = fonts.empty() ? plain.font : fonts.front();
  const std::array<Border, 4> noBorders{};
  std::size_t count = 0;
  forEachChild(child(styleSheet, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
    if (++count > maxStyles) failRead(fileName, "单元格格式超过 " + std::to_string(maxStyles) + " 种");
    CellFormat format;
    format.font = pick(fonts, xf, "fontId", fallbackFont);
    format.borders = pick(borders, xf, "borderId", noBorders);
    if (const auto fill = parseXmlInt(value(xf, "fillId")); fill && *fill >= 0 &&
                                                            static_cast<std::size_t>(*fill) < fillShown.size() &&
                                                            fillShown[static_cast<std::size_t>(*fill)])
      report.unsupported("单元格的填充颜色（底纹）");
    format.numberFormat = "General";
    if (const auto id = parseXmlInt(value(xf, "numFmtId"))) {
      if (const auto custom = customFormats.find(*id); custom != customFormats.end())
        format.numberFormat = custom->second;
      else if (const std::string_view builtin = builtinNumberFormat(*id); !builtin.empty())
        format.numberFormat = builtin;
      else
        report.note("有单元格使用了未定义的数字格式（编号 " + std::to_string(*id) + "），按“常规”读入");
    }
    // What an xf without alignment shows: the file format's defaults.
    format.vertical = VerticalAlignment::Bottom;
    if (const pugi::xml_node alignment = child(xf, "alignment")) readAlignment(alignment, format);
    if (const pugi::xml_node protection = child(xf, "protection")) {
      format.locked = parseXmlBool(value(protection, "locked")).value_or(true);
      format.formulaHidden = parseXmlBool(value(protection, "hidden")).value_or(false);
    }
    formats.push_back(std::move(format));
  });
  return formats;
}

}  // namespace tallowin::files::xlsx
