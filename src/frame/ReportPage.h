#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "host/Host.h"

// The printed look shared by the add-in's reports (the comparison, the table
// reports and the growth chart): the A4 page with its footers and margins,
// and the two closing questions, fit to one page and print now.
namespace tallowin::frame {

inline constexpr std::string_view kReportTitleRows = "$1:$2";     // title and heading rows
inline constexpr std::string_view kReportTitleColumns = "$A:$B";  // number and name columns
// The product name in 宋体 italic, 6 points.
inline constexpr std::string_view kReportLeftFooter = "&\"宋体,倾斜\"&6Tallowin";
// Page number and page count in 6 points; the trailing blank belongs to it.
inline constexpr std::string_view kReportRightFooter = "&6页码: &P/&N ";
inline constexpr double kReportMarginInches = 0.590551181102362;        // 1.5 cm
inline constexpr double kReportHeaderFooterInches = 0.393700787401575;  // 1.0 cm
inline constexpr int kReportZoomPercent = 100;

inline constexpr std::string_view kFitQuestion = "你需要将数据缩放到一张A4纸中吗？";
inline constexpr std::string_view kPrintQuestion = "你需要立即打印出来吗？";

// How a command runs each step of its page set-up: as it is (the first
// failing host call ends the command) or with its failure dropped.
using Step = std::function<void()>;
using StepRunner = void (*)(const Step&);
void runStep(const Step& step);
void skipStep(const Step& step);

// What differs between the reports' pages; what is not given is not set.
struct ReportPageOptions {
  std::optional<std::string_view> titleColumns{};
  std::optional<host::XlPageOrientation> orientation{};
  std::optional<bool> blackAndWhite{};
};

// The A4 report page, property by property in this order: title rows,
// title columns, left and right footer, the four margins (1.5 cm), header
// and footer margins (1 cm), centred across, orientation, A4, zoom 100 %,
// black and white.
void setReportPage(host::Application& app, host::PageSetup& page, const ReportPageOptions& options = {},
                   StepRunner run = runStep);

// A thin frame round the table and hairlines between all its cells, each
// line continuous in the automatic colour: left, top, bottom and right
// edge, then the inside vertical and horizontal lines.
void boxTable(const host::Range& table, StepRunner run = runStep);

// Zoom False, one page wide and one page tall.
void fitToOnePage(host::PageSetup& page, StepRunner run = runStep);

// Asks kFitQuestion (Yes and No); on Yes fits the active sheet to one page.
void askFitToOnePage(host::Application& app, StepRunner run = runStep);
// Asks kPrintQuestion (Yes and No); on Yes prints the active window's
// selected sheets, one copy, collated, as a job titled after the report it
// holds (the sheet's name when no title is given).
void askPrintNow(host::Application& app, std::string_view jobTitle = {});

}  // namespace tallowin::frame
