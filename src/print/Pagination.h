#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Grid.h"
#include "host/PageSetup.h"
#include "print/PaperSize.h"
#include "print/SheetMetrics.h"

namespace tallowin::print {

// One printed page: the rows and columns it shows, in order, the repeated
// title rows (columns) first, hidden ones left out; the scale from sheet
// points to paper points; and where the top left corner of its first cell
// lies on the paper.
struct PageLayout {
  std::vector<std::int32_t> rows;
  std::vector<std::int32_t> columns;
  std::size_t titleRowCount = 0;
  std::size_t titleColumnCount = 0;
  double scale = 1;
  double left = 0;
  double top = 0;
  // Which of the job's areas the page belongs to.
  std::size_t areaIndex = 0;

  bool operator==(const PageLayout&) const = default;
};

// All pages of one print job, and the paper they go on.
struct Pagination {
  PaperSize paper;
  double scale = 1;
  std::vector<PageLayout> pages;
};

// Lays the areas out on pages as the spreadsheet does: the paper and
// orientation less the margins is the room for cells; the zoom scales the
// cells, or the largest whole percent from 100 down to 10 is chosen at which
// the pages across and down fit the FitToPages limits; columns and rows are
// cut into pages where the next one would not fit (one too big for a page
// goes alone on it); title rows above a page's first row repeat at its top,
// title columns left of its first column at its left; each area starts a new
// page; pages go down, then across (or across, then down, as the order
// says); CenterHorizontally and CenterVertically centre the cells in the
// room.
Pagination paginate(const SheetMetrics& metrics, const host::PageSetupValues& setup,
                    const std::vector<engine::Area>& areas);

}  // namespace tallowin::print
