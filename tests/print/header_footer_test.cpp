// Header and footer codes turned into runs of text in their fonts.
#include "print/HeaderFooter.h"

#include <gtest/gtest.h>

namespace tallowin::print {
namespace {

engine::Font font(std::string name, double size, bool bold = false, bool italic = false) {
  return engine::Font{std::move(name), size, bold, italic};
}

struct Case {
  const char* section;
  std::vector<TextRun> runs;
};

class HeaderFooterCodes : public ::testing::TestWithParam<Case> {};

TEST_P(HeaderFooterCodes, GiveTheirRuns) {
  PageFields fields;
  fields.page = 3;
  fields.pages = 7;
  fields.date = "2026/12/24";
  fields.time = "7:05";
  fields.fileName = "班级.xlsx";
  fields.folder = "成绩";
  fields.sheetName = "报表";
  const engine::Font base = font("宋体", 12);
  EXPECT_EQ(headerFooterRuns(GetParam().section, fields, base), GetParam().runs) << GetParam().section;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, HeaderFooterCodes,
    ::testing::Values(
        // The product name of the reports' left footer: 宋体 italic, 6 points.
        Case{"&\"宋体,倾斜\"&6Tallowin", {{"Tallowin", font("宋体", 6, false, true)}}},
        // Their right footer: page and pages, the trailing blank kept.
        Case{"&6页码: &P/&N ", {{"页码: 3/7 ", font("宋体", 6)}}},
        Case{"第&P页，共&N页", {{"第3页，共7页", font("宋体", 12)}}},
        Case{"&P+10 / &P-2", {{"13 / 1", font("宋体", 12)}}}, Case{"&D &T", {{"2026/12/24 7:05", font("宋体", 12)}}},
        Case{"&Z/&F!&A", {{"成绩/班级.xlsx!报表", font("宋体", 12)}}}, Case{"A&&B", {{"A&B", font("宋体", 12)}}},
        Case{"&B粗&B常", {{"粗", font("宋体", 12, true)}, {"常", font("宋体", 12)}}},
        Case{"&I斜", {{"斜", font("宋体", 12, false, true)}}},
        Case{"&\"黑体,加粗 倾斜\"标题", {{"标题", font("黑体", 12, true, true)}}},
        Case{"&\"-,Bold\"X&\"Arial,Regular\"Y", {{"X", font("宋体", 12, true)}, {"Y", font("Arial", 12)}}},
        Case{"&14大&9小", {{"大", font("宋体", 14)}, {"小", font("宋体", 9)}}},
        Case{"&U下划线", {{"下划线", font("宋体", 12), true}}},
        // Colour, picture and an unknown code print nothing.
        Case{"&KFF0000红&G&Q字", {{"红字", font("宋体", 12)}}}, Case{"", {}},
        Case{"尾&", {{"尾&", font("宋体", 12)}}}));

}  // namespace
}  // namespace tallowin::print
