#pragma once

#include <functional>

namespace tallowin::engine {

// Where TODAY, NOW, RAND and RANDBETWEEN get the time and chance from. Their
// cells are computed once per generation like every formula, so they change
// when the workbook changes or is recalculated (Workbook::recalculate), not
// on every read. Tests put fixed sources in.
struct VolatileSources {
  std::function<double()> now;     // the local date and time as a serial number
  std::function<double()> random;  // a number in [0, 1)

  // The system's clock in its local time zone, and a generator seeded once.
  static VolatileSources system();
};

}  // namespace tallowin::engine
