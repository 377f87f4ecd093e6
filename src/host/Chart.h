#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Evaluator.h"
#include "engine/Expr.h"
#include "engine/Reference.h"
#include "engine/StructureEdit.h"
#include "host/Constants.h"

namespace tallowin::host {

class Chart;
class ChartObject;
class Worksheet;

// What of a chart is selected (PlotArea.Select, Axis.Select).
enum class ChartElement : std::uint8_t { None, PlotArea, CategoryAxis, ValueAxis };

// Chart.PlotArea.
class PlotArea {
 public:
  explicit PlotArea(Chart& chart) : chart_(chart) {}
  // The chart must be the active chart.
  void Select();

 private:
  Chart& chart_;
};

// Chart.ChartTitle, while the chart has a title.
class ChartTitle {
 public:
  explicit ChartTitle(Chart& chart) : chart_(chart) {}
  const std::string& Text() const { return text_; }
  void Text(std::string_view text);
  const std::string& Caption() const { return text_; }
  void Caption(std::string_view text) { Text(text); }

 private:
  Chart& chart_;
  std::string text_ = "图表标题";
};

// One data series. Its values and category labels are reference formulas
// ("=成绩", "=试卷分!R2C3:R2C5", "=试卷分!$C$2:$E$2"), kept as trees that
// move with structure edits and are computed when the chart is drawn, so the
// chart follows the cells and names they read.
class Series {
 public:
  Series(Chart& chart, std::string name) : chart_(chart), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void Name(std::string_view name);
  // "=..." in R1C1, "" when not set.
  std::string Values() const { return valuesText(engine::Notation::R1C1); }
  // A reference formula in A1 or R1C1 (as a formula typed into a cell is
  // read); "" clears it. Raises 1004 for any other formula, or a name not
  // defined.
  void Values(std::string_view formula);
  std::string XValues() const { return xValuesText(engine::Notation::R1C1); }
  void XValues(std::string_view formula);

  // What the chart draws: a point per cell of the values, in rows then
  // columns; a cell that holds no number gives no point (nullopt).
  std::vector<std::optional<double>> evaluatedValues() const;
  // The category labels: the cells of XValues as text, or "1", "2", … for
  // each point when XValues is not set.
  std::vector<std::string> evaluatedXValues() const;
  // The area the values (or category labels) come from now, for a program
  // that reads a series only as a plain range; nullopt when the formula
  // gives no reference or none is set.
  std::optional<engine::Reference> valuesReference() const;
  std::optional<engine::Reference> xValuesReference() const;

  // ---- for the host's own parts (files, drawing) ----
  std::string valuesText(engine::Notation notation) const;
  std::string xValuesText(engine::Notation notation) const;
  void structureEdited(const engine::StructureEdit& edit);

 private:
  engine::ExprPtr readFormula(std::string_view formula) const;
  std::string formulaText(const engine::ExprPtr& tree, engine::Notation notation) const;

  Chart& chart_;
  std::string name_;
  engine::ExprPtr values_;
  engine::ExprPtr xValues_;
};

// Chart.SeriesCollection().
class SeriesCollection {
 public:
  explicit SeriesCollection(Chart& chart) : chart_(chart) {}
  int Count() const { return static_cast<int>(series_.size()); }
  // From 1; raises 9 when there is no such series.
  host::Series& operator()(int index) const;
  // A series with no data yet, named "系列n".
  host::Series& NewSeries();
  void structureEdited(const engine::StructureEdit& edit);

 private:
  Chart& chart_;
  std::vector<std::unique_ptr<host::Series>> series_;
};

// Chart.Axes(xlCategory) or Chart.Axes(xlValue). Setting a scale value fixes
// it (its …IsAuto becomes False); setting …IsAuto to True lets the chart
// choose it again. While a value is automatic, reading it gives the last
// value it had (the painter chooses the automatic scale from the data).
// The scale members belong to a value axis (either axis of an XY chart);
// on a category axis they raise 1004.
class Axis {
 public:
  Axis(Chart& chart, XlAxisType type) : chart_(chart), type_(type) {}
  XlAxisType Type() const { return type_; }

  double MinimumScale() const;
  void MinimumScale(double value);
  bool MinimumScaleIsAuto() const;
  void MinimumScaleIsAuto(bool isAuto);
  double MaximumScale() const;
  void MaximumScale(double value);
  bool MaximumScaleIsAuto() const;
  void MaximumScaleIsAuto(bool isAuto);
  double MinorUnit() const;
  void MinorUnit(double value);
  bool MinorUnitIsAuto() const;
  void MinorUnitIsAuto(bool isAuto);
  double MajorUnit() const;
  void MajorUnit(double value);
  bool MajorUnitIsAuto() const;
  void MajorUnitIsAuto(bool isAuto);
  XlScaleType ScaleType() const;
  void ScaleType(XlScaleType type);
  XlDisplayUnit DisplayUnit() const;
  void DisplayUnit(XlDisplayUnit unit);

  // Where the other axis crosses this one; setting CrossesAt makes Crosses
  // xlAxisCrossesCustom.
  XlAxisCrosses Crosses() const { return crosses_; }
  void Crosses(XlAxisCrosses crosses);
  double CrossesAt() const { return crossesAt_; }
  void CrossesAt(double value);
  bool ReversePlotOrder() const { return reversePlotOrder_; }
  void ReversePlotOrder(bool reverse);

  // The chart must be the active chart.
  void Select();

 private:
  struct ScaleValue {
    double value;
    bool isAuto = true;
  };
  void checkValueScale(const char* member) const;
  void checkChange(const char* member) const;
  void checkBound(double value, const char* member) const;
  void setUnit(ScaleValue& unit, double value, const char* member);

  Chart& chart_;
  XlAxisType type_;
  ScaleValue minimum_{0};
  ScaleValue maximum_{100};
  ScaleValue minorUnit_{4};
  ScaleValue majorUnit_{20};
  XlScaleType scaleType_ = xlScaleLinear;
  XlDisplayUnit displayUnit_ = xlNone;
  XlAxisCrosses crosses_ = xlAxisCrossesAutomatic;
  double crossesAt_ = 0;
  bool reversePlotOrder_ = false;
};

// A chart embedded in a sheet through its chart object; ActiveChart once the
// chart object is activated. Every change refuses (1004) while the sheet
// protects its drawing objects.
class Chart {
 public:
  explicit Chart(ChartObject& owner);
  ~Chart();
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  host::ChartObject& Parent() const { return owner_; }
  host::PlotArea& PlotArea() { return plotArea_; }
  host::SeriesCollection& SeriesCollection() { return series_; }
  // From 1; raises 9 when there is no such series.
  host::Series& SeriesCollection(int index) { return series_(index); }
  // xlCategory or xlValue; raises 1004 for another axis (a 2-D chart has no
  // series axis).
  host::Axis& Axes(XlAxisType type);
  bool HasTitle() const { return title_ != nullptr; }
  void HasTitle(bool hasTitle);
  // Raises 1004 while the chart has no title.
  host::ChartTitle& ChartTitle();
  XlChartType ChartType() const { return chartType_; }
  void ChartType(XlChartType type);

  // ---- for the host's own parts ----
  host::Worksheet& sheet() const;
  ChartElement selected() const { return selected_; }
  // Selects an element; raises 1004 unless the chart is the active chart.
  void select(ChartElement element);
  // Refuses a change while the sheet protects its drawing objects.
  void checkChangeAllowed() const;
  void changed() const;
  void structureEdited(const engine::StructureEdit& edit) { series_.structureEdited(edit); }

 private:
  ChartObject& owner_;
  host::PlotArea plotArea_{*this};
  host::SeriesCollection series_{*this};
  host::Axis categoryAxis_{*this, xlCategory};
  host::Axis valueAxis_{*this, xlValue};
  std::unique_ptr<host::ChartTitle> title_;
  XlChartType chartType_ = xlLineMarkers;
  ChartElement selected_ = ChartElement::None;
};

}  // namespace tallowin::host
