#include "print/TextLayout.h"

#include "print/FontMap.h"

namespace tallowin::print {
namespace {

int pangoUnits(double points) { return static_cast<int>(points * PANGO_SCALE + 0.5); }
guint byteIndex(std::size_t index) { return static_cast<guint>(index); }

}  // namespace

TextLayout::TextLayout(cairo_t* cairo)
    : cairo_(cairo),
      fontMap_(pango_cairo_font_map_new()),
      context_(pango_font_map_create_context(fontMap_)),
      layout_(nullptr) {
  PangoContext* context = context_;
  pango_cairo_update_context(cairo_, context);
  pango_context_set_language(context, pango_language_from_string("zh-cn"));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  layout_ = pango_layout_new(context);
}

TextLayout::~TextLayout() {
  for (auto& entry : descriptions_) pango_font_description_free(entry.second);
  g_object_unref(layout_);
  g_object_unref(context_);
  g_object_unref(fontMap_);
}

void TextLayout::contextChanged() {
  pango_cairo_update_context(cairo_, context_);
  pango_layout_context_changed(layout_);
}

void TextLayout::retarget(cairo_t* cairo) {
  cairo_ = cairo;
  contextChanged();
}

PangoFontDescription* TextLayout::description(const engine::Font& font, double size) {
  auto key = std::make_tuple(font.name, size, font.bold, font.italic);
  auto found = descriptions_.find(key);
  if (found != descriptions_.end()) return found->second;
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, std::string(installedFace(font.name)).c_str());
  // Absolute size: user units, which are points on the page.
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  descriptions_.emplace(std::move(key), d);
  return d;
}

void TextLayout::set(std::string_view text, const engine::Font& font, double size, double wrapWidth, TextAlign align) {
  pango_layout_set_attributes(layout_, nullptr);
  pango_layout_set_font_description(layout_, description(font, size));
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  if (wrapWidth > 0) {
    pango_layout_set_width(layout_, pangoUnits(wrapWidth));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout_, -1);
  }
  pango_layout_set_alignment(layout_, align == TextAlign::Left     ? PANGO_ALIGN_LEFT
                                      : align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                                                   : PANGO_ALIGN_RIGHT);
}

void TextLayout::set(const std::vector<TextRun>& runs) {
  std::string text;
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TextRun& run : runs) {
    const std::size_t start = text.size();
    text += run.text;
    PangoAttribute* font = pango_attr_font_desc_new(description(run.font, run.font.size));
    font->start_index = byteIndex(start);
    font->end_index = byteIndex(text.size());
    pango_attr_list_insert(attributes, font);
    if (run.underline) {
      PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      underline->start_index = byteIndex(start);
      underline->end_index = byteIndex(text.size());
      pango_attr_list_insert(attributes, underline);
    }
  }
  if (!runs.empty()) pango_layout_set_font_description(layout_, description(runs.front().font, runs.front().font.size));
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(layout_, -1);
  pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
  pango_layout_set_attributes(layout_, attributes);
  pango_attr_list_unref(attributes);
}

TextExtent TextLayout::extent() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

void TextLayout::draw(double x, double y) {
  cairo_move_to(cairo_, x, y);
  pango_cairo_show_layout(cairo_, layout_);
}

}  // namespace tallowin::print
