#include "print/ChartPicture.h"

#include <algorithm>
#include <cmath>

#include "host/Shapes.h"
#include "host/Worksheet.h"

namespace tallowin::print {
namespace {

AxisSettings settingsOf(host::Axis& axis) {
  AxisSettings s;
  if (!axis.MinimumScaleIsAuto()) s.minimum = axis.MinimumScale();
  if (!axis.MaximumScaleIsAuto()) s.maximum = axis.MaximumScale();
  if (!axis.MajorUnitIsAuto()) s.majorUnit = axis.MajorUnit();
  return s;
}

}  // namespace

ChartPicture chartPicture(host::Chart& chart) {
  ChartPicture picture;
  picture.sheetName = chart.sheet().Name();
  picture.chartName = chart.Parent().Name();
  if (chart.HasTitle()) picture.title = chart.ChartTitle().Text();
  host::SeriesCollection& series = chart.SeriesCollection();
  for (int s = 1; s <= series.Count(); ++s) {
    picture.series.push_back(series(s).evaluatedValues());
    if (s == 1) picture.categories = series(s).evaluatedXValues();
  }
  picture.axis = settingsOf(chart.Axes(host::xlValue));
  return picture;
}

std::optional<std::pair<double, double>> ChartPicture::valueRange() const {
  std::optional<std::pair<double, double>> range;
  for (const auto& values : series)
    for (const std::optional<double>& v : values) {
      if (!v || !std::isfinite(*v)) continue;
      range = range ? std::pair{std::min(range->first, *v), std::max(range->second, *v)} : std::pair{*v, *v};
    }
  return range;
}

AxisScale ChartPicture::ownScale() const {
  std::vector<std::optional<double>> all;
  for (const auto& values : series) all.insert(all.end(), values.begin(), values.end());
  return axisScale(axis, all);
}

}  // namespace tallowin::print
