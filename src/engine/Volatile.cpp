#include "engine/Volatile.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <random>

namespace tallowin::engine {

VolatileSources VolatileSources::system() {
  VolatileSources sources;
  sources.now = [] {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Days from 1899-12-30, the spreadsheet's day 0 for dates from March 1900.
    const auto days = std::chrono::sys_days(std::chrono::year(local.tm_year + 1900) /
                                            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)) /
                                            std::chrono::day(static_cast<unsigned>(local.tm_mday)))
                          .time_since_epoch()
                          .count() +
                      25569;
    return static_cast<double>(days) + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
  };
  auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
  sources.random = [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
  return sources;
}

}  // namespace tallowin::engine
