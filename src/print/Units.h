#pragma once

namespace tallowin::print {

// Lengths on paper are points (1/72 inch), as cairo's PDF surface and the
// page set-up count them.
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;

}  // namespace tallowin::print
