#pragma once

#include <memory>
#include <string>

#include "host/Printer.h"
#include "print/PageSink.h"

namespace tallowin::print {

// The date and time the header and footer codes &D and &T print.
struct PrintMoment {
  std::string date;  // "2026/12/24"
  std::string time;  // "7:05"
};
PrintMoment printMomentNow();

class FittedSheetMetrics;
struct Pagination;
struct PageFields;

// A print job laid out into pages, each painted when asked for, so that a
// preview shows its first page without painting the rest. The sheet is
// read when a page is painted; the layout is the one made at the start.
class JobPages {
 public:
  // `measuring` sizes the cells' text (a context without scale).
  JobPages(const host::PrintJob& job, TextLayout& measuring, const PrintMoment& moment);
  ~JobPages();
  JobPages(const JobPages&) = delete;
  JobPages& operator=(const JobPages&) = delete;

  int count() const;
  const PaperSize& paper() const;
  // Paints page `index` (from 0) as the next page of `pages`.
  void paint(int index, PageSink& pages) const;

 private:
  host::PrintJob job_;
  std::unique_ptr<FittedSheetMetrics> metrics_;
  std::unique_ptr<Pagination> pagination_;
  std::unique_ptr<PageFields> fields_;
};

// Lays a print job out and paints its pages at once (the sheet may change
// after print() returned): its cells, the controls and charts over them
// that print, its header and footer. Returns the number of pages added; a
// job whose cells are all hidden adds none.
int renderJob(const host::PrintJob& job, PageSink& pages, const PrintMoment& moment);

}  // namespace tallowin::print
