#include "print/RunPages.h"

#include <algorithm>

#include "host/Error.h"

namespace tallowin::print {

RunPages::RunPages(PdfDocument* direct) : direct_(direct) {}

RunPages::~RunPages() { closeDrawing(); }

cairo_t* RunPages::beginPage(const PaperSize& paper, bool withCharts) {
  closeDrawing();
  if (direct_ && !withCharts && waiting_.empty()) {
    recording_ = false;
    return direct_->beginPage(paper);
  }
  recording_ = true;
  waiting_.push_back({paper, {}});
  return cairo();
}

cairo_t* RunPages::cairo() {
  if (!recording_) {
    if (!direct_) throw host::Error(host::kRefused, "打印页还没有开始");
    return direct_->cairo();
  }
  if (!drawing_) {
    const PaperSize& paper = waiting_.back().paper;
    const cairo_rectangle_t extents{0, 0, paper.width, paper.height};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    waiting_.back().layers.push_back({Recording(surface), std::nullopt});
    drawing_ = cairo_create(surface);
    if (recordingText_)
      recordingText_->retarget(drawing_);
    else
      recordingText_ = std::make_unique<TextLayout>(drawing_);
  }
  return drawing_;
}

TextLayout& RunPages::text() {
  if (!recording_ && direct_) return direct_->text();
  cairo();
  return *recordingText_;
}

TextLayout& RunPages::measuringText() {
  if (direct_) return direct_->measuringText();
  if (!measuring_) measuring_ = std::make_unique<MeasuringText>();
  return measuring_->text();
}

void RunPages::addChart(ChartOnPage chart) {
  if (!recording_) {
    // A page that said it had no charts: the chart keeps its own scale.
    paintChartOnPage(cairo(), text(), chart, chart.picture.ownScale());
    return;
  }
  closeDrawing();
  if (const auto range = chart.picture.valueRange()) {
    const auto [entry, added] = ranges_.try_emplace(keyOf(chart.picture), *range);
    if (!added)
      entry->second = {std::min(entry->second.first, range->first), std::max(entry->second.second, range->second)};
  }
  waiting_.back().layers.push_back({nullptr, std::move(chart)});
}

bool RunPages::chartsWaiting() const {
  return std::any_of(waiting_.begin(), waiting_.end(), [](const WaitingPage& page) {
    return std::any_of(page.layers.begin(), page.layers.end(), [](const Layer& layer) { return layer.chart; });
  });
}

void RunPages::replay(PdfDocument& document, std::size_t first, std::size_t count) {
  closeDrawing();
  recording_ = false;
  const std::size_t end = std::min(waiting_.size(), first + count);
  for (std::size_t i = first; i < end; ++i) {
    cairo_t* page = document.beginPage(waiting_[i].paper);
    for (const Layer& layer : waiting_[i].layers) {
      if (layer.drawing) {
        cairo_set_source_surface(page, layer.drawing.get(), 0, 0);
        cairo_paint(page);
      } else if (layer.chart) {
        paintChartOnPage(page, document.text(), *layer.chart, sharedScale(layer.chart->picture));
      }
    }
  }
}

void RunPages::clear() {
  closeDrawing();
  recording_ = false;
  waiting_.clear();
  ranges_.clear();
}

RunPages::ChartKey RunPages::keyOf(const ChartPicture& picture) {
  return {picture.sheetName, picture.chartName, picture.axis.minimum, picture.axis.maximum, picture.axis.majorUnit};
}

// The scale depends on the values only through the lowest and the highest.
AxisScale RunPages::sharedScale(const ChartPicture& picture) const {
  const auto found = ranges_.find(keyOf(picture));
  if (found == ranges_.end()) return axisScale(picture.axis, {});
  return axisScale(picture.axis, {found->second.first, found->second.second});
}

void RunPages::closeDrawing() {
  if (!drawing_) return;
  cairo_destroy(drawing_);
  drawing_ = nullptr;
}

}  // namespace tallowin::print
