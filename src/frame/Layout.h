#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Where everything of the class workbook lives. Every command finds its
// sheets, cells, rows and columns here; nothing else spells them.
namespace tallowin::layout {

// ---- sheets ----
inline constexpr std::string_view kSettings = "设置";
inline constexpr std::string_view kRawScore = "试卷分";
inline constexpr std::string_view kConvertedScore = "折算分";
inline constexpr std::string_view kStandardScore = "标准分";
inline constexpr std::string_view kSubjectRank = "学科名次";
inline constexpr std::string_view kOverallStatistics = "整体统计";
inline constexpr std::string_view kGrowthChart = "成长图";
inline constexpr std::string_view kReport = "报表";

inline constexpr std::array<std::string_view, 8> kSheets{
    kSettings, kRawScore, kConvertedScore, kStandardScore, kSubjectRank, kOverallStatistics, kGrowthChart, kReport};
// The required sheets as the sheet guard matches them: one text, the names
// separated by a comma and a blank.
inline constexpr std::string_view kRequiredSheetList = "设置, 试卷分, 折算分, 标准分, 学科名次, 整体统计, 成长图, 报表";

// ---- Settings cells ----
inline constexpr std::string_view kStudentCount = "B2";    // kept by the workbook, never written by a command
inline constexpr std::string_view kPendingTestRow = "C2";  // the row of a test added and not yet confirmed
inline constexpr std::string_view kCurrentTest = "D2";     // k of the current test
inline constexpr std::string_view kVersionMarker = "G2";   // "2k" or "2k3"
inline constexpr std::string_view kHideFlag = "H2";        // 1 = hide each row once its mark is in
inline constexpr std::string_view kHighlightFlag = "I2";   // 1 = highlight the active cell's row
inline constexpr std::string_view kTitleLead = "B5";       // free text, second in every title
inline constexpr std::string_view kClass = "D5";           // 班级
inline constexpr std::string_view kSubject = "F5";         // 科目
inline constexpr std::string_view kHeaderH5 = "H5";        // free text, read by no command
inline constexpr std::string_view kTitleFirst = "J5";      // free text, first in every title
inline constexpr std::array<std::string_view, 5> kHeaderFields{kTitleLead, kClass, kSubject, kHeaderH5, kTitleFirst};

inline constexpr std::string_view kMarker2000 = "2k";
inline constexpr std::string_view kMarker2003 = "2k3";
inline constexpr std::string_view kVersion2000 = "9.0";  // the host's Version text that means the 2000 host

// ---- the test list on the Settings sheet: test k in row 10 + k ----
inline constexpr int kTestListHeadingRow = 10;
inline constexpr int kFirstTestRow = 11;
inline constexpr int kTestNumberCol = 1;     // A: k
inline constexpr int kTestNameCol = 2;       // B: 考试名称
inline constexpr int kFullMarkCol = 3;       // C: 分制
inline constexpr int kConvertedFullCol = 4;  // D: 折算分
inline constexpr int kRatioCol = 5;          // E: D ÷ C, 4 decimals
inline constexpr int kFirstBandCol = 6;      // F to K: six band thresholds, highest first
inline constexpr int kLastBandCol = 11;
inline constexpr int kLastTestCol = 11;  // test rows are framed over A to K

constexpr int testRow(int k) { return 10 + k; }
constexpr int testOfRow(int row) { return row - 10; }
// Test k's column on the Raw Score, Converted Score, Standard Score and
// Overall Statistics sheets (C for test 1).
constexpr int scoreCol(int k) { return k + 2; }
// Test k's two columns on the Subject Rank sheet: the marks and their ranks.
constexpr int rankMarkCol(int k) { return 2 * k + 1; }
constexpr int rankCol(int k) { return 2 * k + 2; }

// ---- students: rows 3 to B2 + 2 on the four per-student sheets ----
inline constexpr int kHeadingRow = 2;  // test names, and 学号/姓名 in A2:B2
inline constexpr int kFirstStudentRow = 3;
inline constexpr int kLastRow = 999;  // no range of the add-in reaches further
inline constexpr int kLastCol = 256;  // IV: nor further right than this column ("A3:IV999")
inline constexpr int kMaxStudents = kLastRow - kFirstStudentRow + 1;
inline constexpr int kNumberCol = 1;  // A: 学号
inline constexpr int kNameCol = 2;    // B: 姓名
constexpr int lastStudentRow(int studentCount) { return studentCount + 2; }
inline constexpr int kTitleRow = 1;

// Scratch cells of the standard-score computation on the Raw Score sheet.
inline constexpr int kScratchFirstRow = 1001;
inline constexpr int kScratchLastRow = 1005;

// ---- Overall Statistics sheet: test k's statistics in rows 3 to 23 ----
inline constexpr int kFirstStatisticRow = 3;
inline constexpr int kLastStatisticRow = 23;

// ---- Growth Chart sheet ----
inline constexpr std::string_view kPickedStudent = "A2";  // 1 for the first student
inline constexpr std::string_view kChosenSheet = "B29";   // "试卷分", "折算分" or "标准分"
inline constexpr std::string_view kChartTitleCell = "F1";
inline constexpr std::string_view kChartPrintArea = "$A$1:$L$29";
inline constexpr std::string_view kStudentName = "学生";  // the picked student's row: number and name
inline constexpr std::string_view kMarksName = "成绩";    // the picked student's marks over the tests

// ---- controls ----
inline constexpr std::string_view kConfirmButton = "btnAddTestOK";  // on the Settings sheet
inline constexpr std::string_view kTestDropDown = "Drop Down 12";   // on the Settings sheet
inline constexpr std::string_view kOneKeyButton = "btnOneKey";      // on the Settings sheet: 一键分析
inline constexpr std::string_view kStudentScrollBar = "Scroll Bar 1";
inline constexpr std::string_view kStudentListBox = "List Box 4";
inline constexpr std::string_view kGrowthChartObject = "图表 2";

// ---- titles: {J5}{B5}{D5}{F5} followed by the sheet's own ending ----
inline constexpr std::string_view kRawScoreTitle = "科成绩登记表";
inline constexpr std::string_view kConvertedTitle = "科成绩表（折算分）";
inline constexpr std::string_view kStandardTitle = "科成绩表（标准分）";
inline constexpr std::string_view kSubjectRankTitle = "科成绩名次表";
inline constexpr std::string_view kOverallTitle = "科成绩统计分析";
inline constexpr std::string_view kGrowthChartTitle = "科学生成长图";

}  // namespace tallowin::layout
