#include "files/xlsx/PageSetupXml.h"

#include <array>

#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "host/Error.h"
#include "host/PageSetup.h"

namespace tallowin::files::xlsx {
namespace {

using host::PageSetupValues;

constexpr double kPointsPerInch = 72.0;
// The paper sizes the host knows are numbered 1 to 41, as the file numbers them.
constexpr std::int64_t kKnownPaperSizes = 41;

// The margins, in the order the file's attributes are written.
struct Margin {
  const char* attribute;
  double PageSetupValues::*points;
};
constexpr std::array<Margin, 6> kMargins = {{
    {"left", &PageSetupValues::leftMargin},
    {"right", &PageSetupValues::rightMargin},
    {"top", &PageSetupValues::topMargin},
    {"bottom", &PageSetupValues::bottomMargin},
    {"header", &PageSetupValues::headerMargin},
    {"footer", &PageSetupValues::footerMargin},
}};

double inchesOf(double points) { return points / kPointsPerInch; }
double pointsOf(double inches) { return inches * kPointsPerInch; }

// The inches as written, read back: the number the reader will see.
bool marginRoundTrips(double points) {
  const auto written = parseXmlNumber(numberText(inchesOf(points)));
  return written && pointsOf(*written) == points;
}

const PageSetupValues& valuesOf(SheetWriteContext& context) { return context.sheet.PageSetup().values(); }

HeaderFooterParts headerParts(const PageSetupValues& v) { return {v.leftHeader, v.centerHeader, v.rightHeader}; }
HeaderFooterParts footerParts(const PageSetupValues& v) { return {v.leftFooter, v.centerFooter, v.rightFooter}; }

}  // namespace

std::string joinHeaderFooter(const HeaderFooterParts& parts) {
  std::string text;
  if (!parts.left.empty()) text += "&L" + parts.left;
  if (!parts.center.empty()) text += "&C" + parts.center;
  if (!parts.right.empty()) text += "&R" + parts.right;
  return text;
}

HeaderFooterParts splitHeaderFooter(std::string_view text) {
  HeaderFooterParts parts;
  std::string* section = &parts.center;  // text before any section code is centred
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&' || i + 1 >= text.size()) {
      *section += text[i++];
      continue;
    }
    const char code = text[i + 1];
    if (code == 'L' || code == 'C' || code == 'R') {
      section = code == 'L' ? &parts.left : code == 'C' ? &parts.center : &parts.right;
      i += 2;
    } else if (code == '"') {
      // &"font,style": copied through its closing quote.
      const std::size_t close = text.find('"', i + 2);
      const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
      *section += text.substr(i, end - i);
      i = end;
    } else {
      *section += text.substr(i, 2);  // &&, &P, &N, &D, &12, …
      i += 2;
    }
  }
  return parts;
}

void writeSheetProperties(SheetWriteContext& context) {
  if (valuesOf(context).zoom) return;
  XmlWriter& xml = context.xml;
  xml.start("sheetPr");
  xml.start("pageSetUpPr");
  xml.attr("fitToPage", "1");
  xml.end();
  xml.end();
}

void writePrintOptions(SheetWriteContext& context) {
  const PageSetupValues& v = valuesOf(context);
  if (!v.centerHorizontally && !v.centerVertically && !v.printGridlines) return;
  XmlWriter& xml = context.xml;
  xml.start("printOptions");
  if (v.centerHorizontally) xml.attr("horizontalCentered", "1");
  if (v.centerVertically) xml.attr("verticalCentered", "1");
  if (v.printGridlines) xml.attr("gridLines", "1");
  xml.end();
}

void writePageMargins(SheetWriteContext& context) {
  const PageSetupValues& v = valuesOf(context);
  XmlWriter& xml = context.xml;
  xml.start("pageMargins");
  bool exact = true;
  for (const Margin& margin : kMargins) {
    xml.attrNumber(margin.attribute, inchesOf(v.*margin.points));
    exact = exact && marginRoundTrips(v.*margin.points);
  }
  xml.end();
  if (!exact) {
    context.extras.start("margins");
    for (const Margin& margin : kMargins) context.extras.attrNumber(margin.attribute, v.*margin.points);
    context.extras.end();
  }
}

void writePageSetup(SheetWriteContext& context) {
  const PageSetupValues& v = valuesOf(context);
  XmlWriter& xml = context.xml;
  xml.start("pageSetup");
  xml.attr("paperSize", static_cast<int>(v.paperSize));
  if (v.zoom) xml.attr("scale", *v.zoom);
  if (v.firstPageNumber != host::xlAutomatic) xml.attr("firstPageNumber", v.firstPageNumber);
  // 0 is "as many pages as it takes", the host's False.
  xml.attr("fitToWidth", v.fitToPagesWide.value_or(0));
  xml.attr("fitToHeight", v.fitToPagesTall.value_or(0));
  xml.attr("pageOrder", v.order == host::xlOverThenDown ? "overThenDown" : "downThenOver");
  xml.attr("orientation", v.orientation == host::xlLandscape ? "landscape" : "portrait");
  if (v.blackAndWhite) xml.attr("blackAndWhite", "1");
  if (v.firstPageNumber != host::xlAutomatic) xml.attr("useFirstPageNumber", "1");
  xml.end();
}

void writeHeaderFooter(SheetWriteContext& context) {
  const PageSetupValues& v = valuesOf(context);
  const std::string header = joinHeaderFooter(headerParts(v));
  const std::string footer = joinHeaderFooter(footerParts(v));
  if (header.empty() && footer.empty()) return;
  XmlWriter& xml = context.xml;
  xml.start("headerFooter");
  if (!header.empty()) xml.element("oddHeader", header);
  if (!footer.empty()) xml.element("oddFooter", footer);
  xml.end();
  // A text whose own "&L" or lone "&" would split differently is kept whole.
  if (splitHeaderFooter(header) != headerParts(v) || splitHeaderFooter(footer) != footerParts(v)) {
    XmlWriter& extras = context.extras;
    extras.start("headerFooter");
    extras.attr("leftHeader", v.leftHeader);
    extras.attr("centerHeader", v.centerHeader);
    extras.attr("rightHeader", v.rightHeader);
    extras.attr("leftFooter", v.leftFooter);
    extras.attr("centerFooter", v.centerFooter);
    extras.attr("rightFooter", v.rightFooter);
    extras.end();
  }
}

namespace {

std::optional<int> intIn(std::string_view text, std::int64_t low, std::int64_t high) {
  const auto number = parseXmlInt(text);
  if (!number || *number < low || *number > high) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

void readPageSetup(const pugi::xml_node& worksheet, const PrintNames& names, SheetReadContext& context) {
  PageSetupValues v;
  for (const engine::Area& area : names.titles) {
    if (area.isWholeRows() && !area.isWholeColumns()) v.printTitleRows = area;
    if (area.isWholeColumns() && !area.isWholeRows()) v.printTitleColumns = area;
  }
  v.printArea = names.area;

  const bool fitToPage =
      parseXmlBool(value(child(child(worksheet, "sheetPr"), "pageSetUpPr"), "fitToPage")).value_or(false);
  if (const pugi::xml_node options = child(worksheet, "printOptions")) {
    v.centerHorizontally = parseXmlBool(value(options, "horizontalCentered")).value_or(false);
    v.centerVertically = parseXmlBool(value(options, "verticalCentered")).value_or(false);
    v.printGridlines = parseXmlBool(value(options, "gridLines")).value_or(false);
  }
  if (const pugi::xml_node margins = child(worksheet, "pageMargins"))
    for (const Margin& margin : kMargins)
      if (const auto inches = parseXmlNumber(value(margins, margin.attribute));
          inches && *inches >= 0 && pointsOf(*inches) <= host::kMaxMarginPoints)
        v.*margin.points = pointsOf(*inches);
  if (const pugi::xml_node setup = child(worksheet, "pageSetup")) {
    if (const auto paper = intIn(value(setup, "paperSize"), 1, kKnownPaperSizes))
      v.paperSize = static_cast<host::XlPaperSize>(*paper);
    if (const auto scale = intIn(value(setup, "scale"), host::kMinZoom, host::kMaxZoom)) v.zoom = *scale;
    if (const auto wide = intIn(value(setup, "fitToWidth"), 0, host::kMaxFitPages))
      v.fitToPagesWide = *wide == 0 ? std::nullopt : std::optional<int>(*wide);
    if (const auto tall = intIn(value(setup, "fitToHeight"), 0, host::kMaxFitPages))
      v.fitToPagesTall = *tall == 0 ? std::nullopt : std::optional<int>(*tall);
    v.order =
        std::string_view(value(setup, "pageOrder")) == "overThenDown" ? host::xlOverThenDown : host::xlDownThenOver;
    v.orientation = std::string_view(value(setup, "orientation")) == "landscape" ? host::xlLandscape : host::xlPortrait;
    v.blackAndWhite = parseXmlBool(value(setup, "blackAndWhite")).value_or(false);
    if (parseXmlBool(value(setup, "useFirstPageNumber")).value_or(false))
      if (const auto first = intIn(value(setup, "firstPageNumber"), 1, host::kMaxFirstPageNumber))
        v.firstPageNumber = *first;
  }
  if (fitToPage) v.zoom = std::nullopt;
  if (const pugi::xml_node headerFooter = child(worksheet, "headerFooter")) {
    const HeaderFooterParts header = splitHeaderFooter(elementText(child(headerFooter, "oddHeader")));
    const HeaderFooterParts footer = splitHeaderFooter(elementText(child(headerFooter, "oddFooter")));
    v.leftHeader = header.left, v.centerHeader = header.center, v.rightHeader = header.right;
    v.leftFooter = footer.left, v.centerFooter = footer.center, v.rightFooter = footer.right;
    if (parseXmlBool(value(headerFooter, "differentFirst")).value_or(false) ||
        parseXmlBool(value(headerFooter, "differentOddEven")).value_or(false))
      context.report.unsupported(context.sheetLabel() + "的首页或奇偶页不同的页眉页脚");
  }

  // What our own part keeps exactly.
  if (const pugi::xml_node margins = child(context.extras, "margins"))
    for (const Margin& margin : kMargins)
      if (const auto points = parseXmlNumber(value(margins, margin.attribute))) v.*margin.points = *points;
  if (const pugi::xml_node texts = child(context.extras, "headerFooter")) {
    v.leftHeader = unescapeText(value(texts, "leftHeader"));
    v.centerHeader = unescapeText(value(texts, "centerHeader"));
    v.rightHeader = unescapeText(value(texts, "rightHeader"));
    v.leftFooter = unescapeText(value(texts, "leftFooter"));
    v.centerFooter = unescapeText(value(texts, "centerFooter"));
    v.rightFooter = unescapeText(value(texts, "rightFooter"));
  }

  try {
    context.sheet.PageSetup().restore(v);
  } catch (const host::Error& error) {
    context.report.note(context.sheetLabel() + "的页面设置有不能接受的值，按默认设置读入：" + error.what());
  }
}

}  // namespace tallowin::files::xlsx
