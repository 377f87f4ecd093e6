#pragma once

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

// Lays a print job out and paints its pages at once (the sheet may change
// after print() returned): its cells, the controls and charts over them
// that print, its header and footer. Returns the number of pages added; a
// job whose cells are all hidden adds none.
int renderJob(const host::PrintJob& job, PageSink& pages, const PrintMoment& moment);

}  // namespace tallowin::print
