#include "print/Pagination.h"

#include <algorithm>
#include <optional>

namespace tallowin::print {
namespace {

using Line = std::int32_t;

// A length compared with the room left: a little slack keeps rows whose
// heights add up to the room exactly on the page despite rounding.
constexpr double kSlack = 1e-6;

// The lines (rows or columns) of one direction of an area and the title lines
// of that direction, with their sizes in sheet points.
struct Direction {
  std::vector<Line> lines;    // visible lines of the area, in order
  std::vector<double> sizes;  // their sizes
  std::vector<Line> titles;   // visible title lines, in order
  std::vector<double> titleSizes;
};

// One page's share of a direction: its title lines and its own lines.
struct Band {
  std::vector<Line> lines;  // titles first
  std::size_t titleCount = 0;
  double size = 0;
};

template <class SizeOf>
Direction directionOf(Line first, Line last, const std::optional<engine::Area>& titleArea, bool rows, SizeOf sizeOf) {
  Direction d;
  for (Line line = first; line <= last; ++line) {
    const double size = sizeOf(line);
    if (size <= 0) continue;
    d.lines.push_back(line);
    d.sizes.push_back(size);
  }
  if (titleArea) {
    const Line from = rows ? titleArea->top : titleArea->left;
    const Line to = rows ? titleArea->bottom : titleArea->right;
    for (Line line = from; line <= to; ++line) {
      const double size = sizeOf(line);
      if (size <= 0) continue;
      d.titles.push_back(line);
      d.titleSizes.push_back(size);
    }
  }
  return d;
}

// Cuts a direction into bands of at most `room` sheet points. Title lines
// before a band's first line repeat at its start and take room from it; a
// band always takes at least one line.
std::vector<Band> cut(const Direction& d, double room) {
  std::vector<Band> bands;
  std::size_t next = 0;
  while (next < d.lines.size()) {
    Band band;
    for (std::size_t t = 0; t < d.titles.size(); ++t) {
      if (d.titles[t] >= d.lines[next]) break;
      band.lines.push_back(d.titles[t]);
      band.size += d.titleSizes[t];
    }
    band.titleCount = band.lines.size();
    do {
      band.lines.push_back(d.lines[next]);
      band.size += d.sizes[next];
      ++next;
    } while (next < d.lines.size() && band.size + d.sizes[next] <= room + kSlack);
    bands.push_back(std::move(band));
  }
  return bands;
}

struct AreaBands {
  std::vector<Band> across;  // column bands
  std::vector<Band> down;    // row bands
};

AreaBands bandsAt(const Direction& columns, const Direction& rows, double roomWidth, double roomHeight, double scale) {
  return {cut(columns, roomWidth / scale), cut(rows, roomHeight / scale)};
}

bool fits(const std::optional<int>& limit, std::size_t pages) {
  return !limit || pages <= static_cast<std::size_t>(std::max(*limit, 1));
}

// The scale of a page set-up: its zoom, or the largest whole percent at which
// every area fits the pages wide and tall it is allowed.
double chooseScale(const std::vector<Direction>& columns, const std::vector<Direction>& rows,
                   const host::PageSetupValues& setup, double roomWidth, double roomHeight) {
  if (setup.zoom) return std::clamp(*setup.zoom, host::kMinZoom, host::kMaxZoom) / 100.0;
  for (int percent = 100; percent > host::kMinZoom; --percent) {
    const double scale = percent / 100.0;
    bool allFit = true;
    for (std::size_t i = 0; i < columns.size() && allFit; ++i) {
      const AreaBands bands = bandsAt(columns[i], rows[i], roomWidth, roomHeight, scale);
      allFit = fits(setup.fitToPagesWide, bands.across.size()) && fits(setup.fitToPagesTall, bands.down.size());
    }
    if (allFit) return scale;
  }
  return host::kMinZoom / 100.0;
}

double offset(bool centre, double margin, double room, double used) {
  return centre && used < room ? margin + (room - used) / 2 : margin;
}

}  // namespace

Pagination paginate(const SheetMetrics& metrics, const host::PageSetupValues& setup,
                    const std::vector<engine::Area>& areas) {
  Pagination result;
  result.paper = paperSize(setup.paperSize, setup.orientation);
  const double roomWidth = std::max(1.0, result.paper.width - setup.leftMargin - setup.rightMargin);
  const double roomHeight = std::max(1.0, result.paper.height - setup.topMargin - setup.bottomMargin);

  std::vector<Direction> columns;
  std::vector<Direction> rows;
  for (const engine::Area& area : areas) {
    columns.push_back(directionOf(area.left, area.right, setup.printTitleColumns, false,
                                  [&](Line c) { return metrics.columnWidth(c); }));
    rows.push_back(
        directionOf(area.top, area.bottom, setup.printTitleRows, true, [&](Line r) { return metrics.rowHeight(r); }));
  }
  result.scale = chooseScale(columns, rows, setup, roomWidth, roomHeight);

  for (std::size_t i = 0; i < areas.size(); ++i) {
    const AreaBands bands = bandsAt(columns[i], rows[i], roomWidth, roomHeight, result.scale);
    auto addPage = [&](const Band& across, const Band& down) {
      PageLayout page;
      page.rows = down.lines;
      page.columns = across.lines;
      page.titleRowCount = down.titleCount;
      page.titleColumnCount = across.titleCount;
      page.scale = result.scale;
      page.left = offset(setup.centerHorizontally, setup.leftMargin, roomWidth, across.size * result.scale);
      page.top = offset(setup.centerVertically, setup.topMargin, roomHeight, down.size * result.scale);
      page.areaIndex = i;
      result.pages.push_back(std::move(page));
    };
    if (setup.order == host::xlOverThenDown) {
      for (const Band& down : bands.down)
        for (const Band& across : bands.across) addPage(across, down);
    } else {
      for (const Band& across : bands.across)
        for (const Band& down : bands.down) addPage(across, down);
    }
  }
  return result;
}

}  // namespace tallowin::print
