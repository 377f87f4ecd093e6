#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <cairo.h>

#include "print/CairoHandles.h"
#include "print/MeasuringText.h"
#include "print/PageSink.h"
#include "print/PdfDocument.h"

namespace tallowin::print {

// The pages of one run of printing (a command's jobs, in order). A page
// with a chart waits until the run is complete, so that every page showing
// the same chart shows it on one scale: the one that shows every mark of
// all of them (the whole class's growth charts can be laid side by side; a
// run of one page keeps the chart's own scale). A waiting page is recorded
// as it is painted: its cells, controls, header and footer as drawings that
// keep their text, its charts as their pictures, so the workbook may change
// or close before it is replayed. Pages without charts go straight into
// the document while no page waits before them.
class RunPages : public PageSink {
 public:
  // `direct`: the document pages go straight into; null to record every
  // page.
  explicit RunPages(PdfDocument* direct);
  ~RunPages() override;
  RunPages(const RunPages&) = delete;
  RunPages& operator=(const RunPages&) = delete;

  cairo_t* beginPage(const PaperSize& paper, bool withCharts) override;
  cairo_t* cairo() override;
  TextLayout& text() override;
  TextLayout& measuringText() override;
  void addChart(ChartOnPage chart) override;

  // The pages waiting, and whether any of them shows a chart.
  std::size_t waiting() const { return waiting_.size(); }
  bool chartsWaiting() const;
  // Paints `count` waiting pages from the `first` into `document`, their
  // charts on the run's scales.
  void replay(PdfDocument& document, std::size_t first, std::size_t count);
  // Forgets the waiting pages and the scales: the next page starts a run.
  void clear();

 private:
  using Recording = CairoSurfacePtr;
  // What a waiting page holds, bottom first: drawings and charts.
  struct Layer {
    Recording drawing;
    std::optional<ChartOnPage> chart;
  };
  struct WaitingPage {
    PaperSize paper;
    std::vector<Layer> layers;
  };
  // The charts that share a scale: one chart object, with the same axis.
  using ChartKey =
      std::tuple<std::string, std::string, std::optional<double>, std::optional<double>, std::optional<double>>;
  static ChartKey keyOf(const ChartPicture& picture);
  AxisScale sharedScale(const ChartPicture& picture) const;
  void closeDrawing();

  PdfDocument* direct_;
  bool recording_ = false;  // the current page waits
  std::vector<WaitingPage> waiting_;
  cairo_t* drawing_ = nullptr;  // the current page's open drawing
  std::unique_ptr<TextLayout> recordingText_;
  std::unique_ptr<MeasuringText> measuring_;
  // The lowest and highest value each chart shows on any page of the run.
  std::map<ChartKey, std::pair<double, double>> ranges_;
};

}  // namespace tallowin::print
