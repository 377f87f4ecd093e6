// The faces the sheets' fonts print in, and the value axis of a chart.
#include <gtest/gtest.h>

#include "print/CellPainter.h"
#include "print/ChartScale.h"
#include "print/FontMap.h"
#include "print/Palette.h"

namespace tallowin::print {
namespace {

TEST(FontMap, SheetFontsPrintInAnInstalledFaceOfTheirStyle) {
  struct Case {
    const char* sheetFont;
    std::string_view face;
  };
  const std::vector<Case> cases{
      {"宋体", kSongFace},         {"华文中宋", kSongFace}, {"仿宋_GB2312", kSongFace},
      {"楷体", kSongFace},         {"SimSun", kSongFace},   {"Times New Roman", kSongFace},
      {"不认识的字体", kSongFace}, {"黑体", kHeiFace},      {"微软雅黑", kHeiFace},
      {"Arial", kHeiFace},         {"SIMHEI", kHeiFace},
  };
  for (const Case& c : cases) EXPECT_EQ(installedFace(c.sheetFont), c.face) << c.sheetFont;
  EXPECT_EQ(kSongFace, "AR PL UMing CN");
  EXPECT_EQ(kHeiFace, "WenQuanYi Micro Hei");
}

TEST(Palette, StandardColoursAndAutomaticBlack) {
  EXPECT_EQ(paletteColor(3), (Rgb{1, 0, 0}));
  EXPECT_EQ(paletteColor(15), (Rgb{192 / 255.0, 192 / 255.0, 192 / 255.0}));
  EXPECT_EQ(paletteColor(-4105), (Rgb{0, 0, 0}));
  EXPECT_EQ(paletteColor(57), (Rgb{0, 0, 0}));
}

// Printed widths in points: a hairline stays 0.25 pt at any scale, so the
// lines between a report's cells never vanish when it is shrunk to a page.
TEST(BorderWidth, AHairlineStaysVisibleOnPaper) {
  struct Case {
    engine::BorderWeight weight;
    double scale;
    double points;
  };
  const std::vector<Case> cases{
      {engine::BorderWeight::Hairline, 1.0, 0.25}, {engine::BorderWeight::Hairline, 0.1, 0.25},
      {engine::BorderWeight::Thin, 1.0, 0.6},      {engine::BorderWeight::Thin, 0.5, 0.3},
      {engine::BorderWeight::Thin, 0.2, 0.25},     {engine::BorderWeight::Medium, 1.0, 1.2},
      {engine::BorderWeight::Thick, 0.5, 1.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(borderWidthOnPaper(c.weight, c.scale), c.points) << c.scale;
}

TEST(ChartScale, FixedScaleIsUsedAsTheAxisSaysIt) {
  // The growth chart's raw-score scale: 0 to 120 in steps of 10.
  const AxisScale scale = axisScale({0.0, 120.0, 10.0}, {{95}, {118}, std::nullopt});
  EXPECT_EQ(scale, (AxisScale{0, 120, 10}));
  // The standard-score scale, -5 to 5 in steps of 1.
  EXPECT_EQ(axisScale({-5.0, 5.0, 1.0}, {{-1.2}, {0.8}}), (AxisScale{-5, 5, 1}));
}

// A 150-mark test drawn on the fixed 0 to 120 scale: the marks above 120
// would fall off the printed chart, so the axis reaches up to 140 instead.
TEST(ChartScale, AFixedScaleGrowsByWholeStepsToShowEveryMark) {
  EXPECT_EQ(axisScale({0.0, 120.0, 10.0}, {{95}, {135}, {140}}), (AxisScale{0, 140, 10}));
  EXPECT_EQ(axisScale({-5.0, 5.0, 1.0}, {{-6.5}, {2}}), (AxisScale{-7, 5, 1}));
}

TEST(ChartScale, AutomaticScaleIsChosenFromTheValues) {
  struct Case {
    std::vector<std::optional<double>> values;
    AxisScale scale;
  };
  const std::vector<Case> cases{
      // Marks up to 135: steps of 20 (a range of 135 over about eight steps), 0 to 140.
      {{60, 135, 90}, {0, 140, 20}},
      // Standard scores below zero: steps of 10 from -30.
      {{-30, 12, 40}, {-30, 40, 10}},
      {{}, {0, 100, 20}},
      {{std::nullopt}, {0, 100, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(axisScale({}, c.values), c.scale);
}

TEST(ChartScale, AFixedMaximumBelowTheMinimumFallsBackToTheAutomaticScale) {
  const AxisScale scale = axisScale({50.0, 20.0, std::nullopt}, {{10}, {30}});
  EXPECT_LT(scale.minimum, scale.maximum);
  EXPECT_GT(scale.majorUnit, 0);
}

}  // namespace
}  // namespace tallowin::print
