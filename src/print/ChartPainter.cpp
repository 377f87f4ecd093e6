#include "print/ChartPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/NumberText.h"
#include "print/ChartScale.h"
#include "print/Palette.h"

namespace tallowin::print {
namespace {

constexpr double kTitleSize = 14;
constexpr double kLabelSize = 9;
constexpr double kGap = 6;
constexpr double kMarkerRadius = 3;
// Series colours in their order, as palette indexes (dark blue, magenta,
// yellow, cyan, …), the spreadsheet's order for line charts.
constexpr int kSeriesColors[] = {25, 26, 27, 28, 29, 30, 31, 32};

engine::Font labelFont() { return engine::Font{"宋体", kLabelSize, false, false}; }

void strokeLine(cairo_t* cairo, double x0, double y0, double x1, double y1) {
  cairo_move_to(cairo, x0, y0);
  cairo_line_to(cairo, x1, y1);
  cairo_stroke(cairo);
}

}  // namespace

void ChartPainter::paint(host::Chart& chart, const host::ShapeBounds& box, double scale) {
  const ChartPicture picture = chartPicture(chart);
  paint(picture, box, scale, picture.ownScale());
}

void ChartPainter::paint(const ChartPicture& picture, const host::ShapeBounds& box, double scale,
                         const AxisScale& axis) {
  const double hairline = 0.25 / scale;
  const double thin = std::max(0.5, 0.75 * scale) / scale;
  cairo_save(cairo_);
  cairo_rectangle(cairo_, box.left, box.top, box.width, box.height);
  cairo_clip_preserve(cairo_);
  cairo_set_source_rgb(cairo_, 1, 1, 1);
  cairo_fill(cairo_);
  // The frame lies inside the box, so the clip leaves all of it on every
  // side rather than the inner half.
  cairo_rectangle(cairo_, box.left + thin / 2, box.top + thin / 2, box.width - thin, box.height - thin);
  cairo_set_source_rgb(cairo_, 0, 0, 0);
  cairo_set_line_width(cairo_, thin);
  cairo_stroke(cairo_);

  // Title.
  double plotTop = box.top + kGap;
  if (!picture.title.empty()) {
    text_.set(picture.title, engine::Font{"宋体", kTitleSize, true, false}, kTitleSize);
    const TextExtent title = text_.extent();
    text_.draw(box.left + (box.width - title.width) / 2, plotTop);
    plotTop += title.height + kGap;
  }

  // The data of every series, and the category labels of the first.
  const std::vector<std::vector<std::optional<double>>>& values = picture.series;
  const std::vector<std::string>& categories = picture.categories;
  std::size_t points = categories.size();
  for (const auto& v : values) points = std::max(points, v.size());

  // Room for the value labels at the left and the category labels below.
  std::vector<std::string> valueLabels;
  const auto steps = static_cast<int>(std::floor((axis.maximum - axis.minimum) / axis.majorUnit + 1e-9));
  double labelWidth = 0;
  for (int k = 0; k <= steps; ++k) {
    valueLabels.push_back(engine::numberToText(axis.minimum + k * axis.majorUnit));
    text_.set(valueLabels.back(), labelFont(), kLabelSize);
    labelWidth = std::max(labelWidth, text_.extent().width);
  }
  text_.set("国", labelFont(), kLabelSize);
  const double lineHeight = text_.extent().height;
  const double plotLeft = box.left + kGap + labelWidth + kGap;
  const double plotRight = box.left + box.width - 2 * kGap;
  const double plotBottom = box.top + box.height - kGap - lineHeight - kGap;
  if (plotRight <= plotLeft || plotBottom <= plotTop) {
    cairo_restore(cairo_);
    return;
  }
  auto yOf = [&](double v) {
    return plotBottom - (v - axis.minimum) / (axis.maximum - axis.minimum) * (plotBottom - plotTop);
  };

  // Gridlines and value labels.
  cairo_set_line_width(cairo_, hairline);
  for (int k = 0; k <= steps; ++k) {
    const double y = yOf(axis.minimum + k * axis.majorUnit);
    cairo_set_source_rgb(cairo_, 0.55, 0.55, 0.55);
    if (k > 0) strokeLine(cairo_, plotLeft, y, plotRight, y);
    cairo_set_source_rgb(cairo_, 0, 0, 0);
    text_.set(valueLabels[static_cast<std::size_t>(k)], labelFont(), kLabelSize);
    const TextExtent e = text_.extent();
    text_.draw(plotLeft - kGap / 2 - e.width, y - e.height / 2);
  }
  cairo_set_line_width(cairo_, thin);
  strokeLine(cairo_, plotLeft, plotTop, plotLeft, plotBottom);
  strokeLine(cairo_, plotLeft, plotBottom, plotRight, plotBottom);
  if (points == 0) {
    cairo_restore(cairo_);
    return;
  }

  // Category labels in the middle of their slots; every k-th when they
  // would run into each other.
  const double slot = (plotRight - plotLeft) / static_cast<double>(points);
  auto xOf = [&](std::size_t i) { return plotLeft + (static_cast<double>(i) + 0.5) * slot; };
  double widest = 0;
  for (const std::string& label : categories) {
    text_.set(label, labelFont(), kLabelSize);
    widest = std::max(widest, text_.extent().width);
  }
  const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((widest + 2) / slot)));
  for (std::size_t i = 0; i < categories.size(); i += every) {
    text_.set(categories[i], labelFont(), kLabelSize);
    const TextExtent e = text_.extent();
    text_.draw(xOf(i) - e.width / 2, plotBottom + kGap / 2);
    cairo_set_line_width(cairo_, thin);
    strokeLine(cairo_, plotLeft + static_cast<double>(i) * slot, plotBottom, plotLeft + static_cast<double>(i) * slot,
               plotBottom + 3);
  }

  // The series, clipped to the plot area.
  cairo_rectangle(cairo_, plotLeft, plotTop - kMarkerRadius, plotRight - plotLeft,
                  plotBottom - plotTop + 2 * kMarkerRadius);
  cairo_clip(cairo_);
  for (std::size_t s = 0; s < values.size(); ++s) {
    const Rgb colour = blackAndWhite_ ? Rgb{} : paletteColor(kSeriesColors[s % std::size(kSeriesColors)]);
    cairo_set_source_rgb(cairo_, colour.red, colour.green, colour.blue);
    cairo_set_line_width(cairo_, std::max(0.5, 1.5 * scale) / scale);
    bool drawing = false;
    for (std::size_t i = 0; i < values[s].size(); ++i) {
      if (!values[s][i]) {
        drawing = false;
        continue;
      }
      const double x = xOf(i);
      const double y = yOf(*values[s][i]);
      drawing ? cairo_line_to(cairo_, x, y) : cairo_move_to(cairo_, x, y);
      drawing = true;
    }
    cairo_stroke(cairo_);
    for (std::size_t i = 0; i < values[s].size(); ++i) {
      if (!values[s][i]) continue;
      const double x = xOf(i);
      const double y = yOf(*values[s][i]);
      cairo_move_to(cairo_, x, y - kMarkerRadius);
      cairo_line_to(cairo_, x + kMarkerRadius, y);
      cairo_line_to(cairo_, x, y + kMarkerRadius);
      cairo_line_to(cairo_, x - kMarkerRadius, y);
      cairo_close_path(cairo_);
      cairo_fill(cairo_);
    }
  }
  cairo_restore(cairo_);
}

}  // namespace tallowin::print
