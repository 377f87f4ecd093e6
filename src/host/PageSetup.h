#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"
#include "engine/Workbook.h"
#include "host/Constants.h"
#include "host/Variant.h"

namespace tallowin::host {

class Worksheet;

// Everything a sheet's page set-up holds, as a plain value: a print job keeps
// a copy, so what it prints does not change when the set-up does afterwards.
// Lengths are in points; the defaults are the spreadsheet's.
struct PageSetupValues {
  // Rows repeated at the top of every page (whole rows) and columns repeated
  // at the left (whole columns); nullopt for none.
  std::optional<engine::Area> printTitleRows{};
  std::optional<engine::Area> printTitleColumns{};
  // The areas printed when the whole sheet is; empty for the used range.
  std::vector<engine::Area> printArea{};

  // Header and footer texts with their codes (&P, &N, &"宋体,倾斜", &6, …)
  // exactly as given.
  std::string leftHeader{};
  std::string centerHeader{};
  std::string rightHeader{};
  std::string leftFooter{};
  std::string centerFooter{};
  std::string rightFooter{};

  double leftMargin = 54.0;  // 0.75 inch
  double rightMargin = 54.0;
  double topMargin = 72.0;  // 1 inch
  double bottomMargin = 72.0;
  double headerMargin = 36.0;  // 0.5 inch
  double footerMargin = 36.0;
  bool centerHorizontally = false;
  bool centerVertically = false;

  XlPageOrientation orientation = xlPortrait;
  XlPaperSize paperSize = xlPaperA4;
  // A scale in percent, or nullopt (False) to fit the pages below.
  std::optional<int> zoom = 100;
  // Pages across and down that the printout is shrunk to while zoom is
  // False; nullopt (False) leaves that direction as long as it needs.
  std::optional<int> fitToPagesWide = 1;
  std::optional<int> fitToPagesTall = 1;

  bool blackAndWhite = false;
  bool printGridlines = false;
  XlOrder order = xlDownThenOver;
  int firstPageNumber = xlAutomatic;

  bool operator==(const PageSetupValues&) const = default;
};

// The limits the page set-up dialog keeps to.
inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 400;
inline constexpr int kMaxFitPages = 32767;
inline constexpr int kMaxFirstPageNumber = 32767;
inline constexpr int kMaxHeaderFooterChars = 255;  // the three sections of a header (or footer) together
// No margin is wider than the largest paper the host knows (E sheet, 34 x 44 in).
inline constexpr double kMaxMarginPoints = 44.0 * 72.0;

// Raises host::Error (1004) with the property at fault when a value is out
// of its range: zoom 10..400, pages 1..32767, margins 0..kMaxMarginPoints,
// titles of whole rows (whole columns), a known orientation, paper and
// order, header and footer texts of valid UTF-8 within 255 characters.
void checkPageSetupValues(const PageSetupValues& values);

// Worksheet.PageSetup: how the sheet is laid out on paper. Each property is a
// getter and a setter; a setter refuses an invalid value with 1004 and leaves
// the set-up as it was. The print titles and the print area are kept as
// areas, so they follow rows and columns inserted or deleted on the sheet.
//
// A protected sheet keeps its page set-up open to change, as the spreadsheet
// does (the growth chart's set-up is written while its sheet is protected).
class PageSetup {
 public:
  explicit PageSetup(Worksheet& sheet);
  ~PageSetup();
  PageSetup(const PageSetup&) = delete;
  PageSetup& operator=(const PageSetup&) = delete;

  // "$1:$2" (A1, absolute); "" for none. The setter takes any A1 text of
  // whole rows ("1:2", "$3:$3", "报表!$1:$2"), or "" to remove them.
  std::string PrintTitleRows() const;
  void PrintTitleRows(std::string_view rows);
  // "$A:$B"; "" for none.
  std::string PrintTitleColumns() const;
  void PrintTitleColumns(std::string_view columns);
  // "$A$1:$L$29" (areas separated by commas); "" for the whole sheet.
  std::string PrintArea() const;
  void PrintArea(std::string_view address);

  const std::string& LeftHeader() const { return values_.leftHeader; }
  void LeftHeader(std::string_view text);
  const std::string& CenterHeader() const { return values_.centerHeader; }
  void CenterHeader(std::string_view text);
  const std::string& RightHeader() const { return values_.rightHeader; }
  void RightHeader(std::string_view text);
  const std::string& LeftFooter() const { return values_.leftFooter; }
  void LeftFooter(std::string_view text);
  const std::string& CenterFooter() const { return values_.centerFooter; }
  void CenterFooter(std::string_view text);
  const std::string& RightFooter() const { return values_.rightFooter; }
  void RightFooter(std::string_view text);

  double LeftMargin() const { return values_.leftMargin; }
  void LeftMargin(double points);
  double RightMargin() const { return values_.rightMargin; }
  void RightMargin(double points);
  double TopMargin() const { return values_.topMargin; }
  void TopMargin(double points);
  double BottomMargin() const { return values_.bottomMargin; }
  void BottomMargin(double points);
  double HeaderMargin() const { return values_.headerMargin; }
  void HeaderMargin(double points);
  double FooterMargin() const { return values_.footerMargin; }
  void FooterMargin(double points);
  bool CenterHorizontally() const { return values_.centerHorizontally; }
  void CenterHorizontally(bool on);
  bool CenterVertically() const { return values_.centerVertically; }
  void CenterVertically(bool on);

  XlPageOrientation Orientation() const { return values_.orientation; }
  void Orientation(XlPageOrientation orientation);
  XlPaperSize PaperSize() const { return values_.paperSize; }
  void PaperSize(XlPaperSize size);

  // The percent as a number, or False while the printout fits to pages.
  Variant Zoom() const;
  void Zoom(int percent);
  // Only False: fit to FitToPagesWide by FitToPagesTall pages (True is refused).
  void Zoom(bool zoom);
  std::optional<int> zoomPercent() const { return values_.zoom; }
  // A number of pages, or False.
  Variant FitToPagesWide() const;
  void FitToPagesWide(int pages);
  void FitToPagesWide(bool pages);  // only False
  Variant FitToPagesTall() const;
  void FitToPagesTall(int pages);
  void FitToPagesTall(bool pages);  // only False

  bool BlackAndWhite() const { return values_.blackAndWhite; }
  void BlackAndWhite(bool on);
  bool PrintGridlines() const { return values_.printGridlines; }
  void PrintGridlines(bool on);
  XlOrder Order() const { return values_.order; }
  void Order(XlOrder order);
  // xlAutomatic (-4105), or the number of the first page (1..32767).
  int FirstPageNumber() const { return values_.firstPageNumber; }
  void FirstPageNumber(int number);

  // ---- for the host's own parts ----
  // The whole set-up, for a print job's copy and for the files layer.
  const PageSetupValues& values() const { return values_; }
  // The areas the file keeps as the sheet's defined name Print_Titles:
  // the title columns, then the title rows (either may be missing; empty
  // for none).
  std::vector<engine::Area> printTitlesAreas() const;
  // The areas of the defined name Print_Area (empty for none).
  const std::vector<engine::Area>& printAreaAreas() const { return values_.printArea; }
  // Puts back a set-up read from a file; raises 1004 for values out of range,
  // leaving the set-up as it was. The workbook stays saved.
  void restore(const PageSetupValues& values);

 private:
  template <class Change>
  void update(Change&& change);
  std::vector<engine::Area> areasOnThisSheet(std::string_view address, const char* property) const;
  void follow(const engine::StructureEdit& edit);

  Worksheet* sheet_;
  engine::Workbook* book_;
  engine::Workbook::StructureListenerId listener_;
  PageSetupValues values_;
};

}  // namespace tallowin::host
