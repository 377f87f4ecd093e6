#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "engine/Format.h"
#include "print/HeaderFooter.h"

namespace tallowin::print {

// Where a block of text is placed across its box.
enum class TextAlign { Left, Center, Right };

// Size of laid-out text in the context's user units (points).
struct TextExtent {
  double width = 0;
  double height = 0;
};

// Text set with pango on one cairo context: sheet fonts mapped to installed
// faces, simplified-Chinese shaping, no hinted metrics (so a text measures
// the same on paper and on screen). One layout is reused for every text, and
// font descriptions are kept per font, since a page sets thousands of cells.
class TextLayout {
 public:
  explicit TextLayout(cairo_t* cairo);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Call after the context's transformation changed.
  void contextChanged();
  // Sets text on another context from now on (a page recorded in parts),
  // keeping the fonts already looked up.
  void retarget(cairo_t* cairo);

  // One run of text in one font; `wrapWidth` > 0 breaks lines at that width.
  void set(std::string_view text, const engine::Font& font, double size, double wrapWidth = 0,
           TextAlign align = TextAlign::Left);
  // Runs of several fonts on one line (a header or footer section).
  void set(const std::vector<TextRun>& runs);
  TextExtent extent() const;
  // Draws the text set last with its top left corner at (x, y).
  void draw(double x, double y);

 private:
  PangoFontDescription* description(const engine::Font& font, double size);

  cairo_t* cairo_;
  // A font map of its own, released with the layout, rather than pango's
  // default one, which lives (and holds fonts) until the process ends.
  PangoFontMap* fontMap_;
  PangoContext* context_;
  PangoLayout* layout_;
  std::map<std::tuple<std::string, double, bool, bool>, PangoFontDescription*> descriptions_;
};

}  // namespace tallowin::print
