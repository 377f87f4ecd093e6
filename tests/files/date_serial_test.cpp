// Dates and times of every file format as the spreadsheet's serial numbers.
#include "files/DateSerial.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tallowin::files {
namespace {

struct Case {
  const char* text;
  std::optional<double> serial;
};

TEST(DateSerial, GivesTheSpreadsheetsSerialNumbers) {
  for (const Case& c : std::vector<Case>{{"1900-01-01", 1.0},
                                         {"1900-02-28", 59.0},
                                         {"1900-03-01", 61.0},  // after the 29 February 1900 the system counts
                                         {"1999-12-31", 36525.0},
                                         {"2024-02-29", 45351.0},
                                         {"2024-03-01", 45352.0},
                                         {"2024-09-01", 45536.0},
                                         {"2024-03-01T18:00:00", 45352.75},
                                         {"2024-03-01 12:00:00", 45352.5},
                                         {"2024-03-01T06:00:00.000", 45352.25},
                                         {"2024-09-01T06:00:00Z", 45536.25},  // the zone passed over
                                         {"2024-09-01T06:00+08:00", 45536.25},
                                         {"T12:00:00", 0.5},
                                         {"06:00", 0.25},
                                         {"9999-12-31", 2958465.0},
                                         {"1899-12-31", std::nullopt},
                                         {"2023-02-29", std::nullopt},
                                         {"2024-02-30", std::nullopt},
                                         {"2024-13-01", std::nullopt},
                                         {"2024-3-1", std::nullopt},
                                         {"24-09-01", std::nullopt},
                                         {"2024-03-01T25:00:00", std::nullopt},
                                         {"2024-03-01Z", std::nullopt},
                                         {"2024-09-01X", std::nullopt},
                                         {"25:00", std::nullopt},
                                         {"明天", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(isoDateSerial(c.text), c.serial) << c.text;
  }
}

TEST(DateSerial, GivesTimesAsFractionsOfADay) {
  for (const Case& c : std::vector<Case>{{"PT06H00M00S", 0.25},
                                         {"PT36H", 1.5},
                                         {"PT30M", 30.0 / 1440},
                                         {"PT00H00M43.2S", 43.2 / 86400},
                                         {"12:00:00", 0.5},
                                         {"06:00:30.5", (6 * 3600 + 30.5) / 86400},
                                         {"24:00:00", 1.0},  // the end of the day, as the spreadsheet takes it
                                         {"24:00:01", std::nullopt},
                                         {"12:60:00", std::nullopt},
                                         {"12:00:5", std::nullopt},
                                         {"PT", std::nullopt},
                                         {"PT1X", std::nullopt},
                                         {"PT1.5H", std::nullopt},
                                         {"-PT1H", std::nullopt}}) {
    const auto serial = timeSerial(c.text);
    ASSERT_EQ(serial.has_value(), c.serial.has_value()) << c.text;
    if (serial) {
      EXPECT_DOUBLE_EQ(*serial, *c.serial) << c.text;
    }
  }
}

}  // namespace
}  // namespace tallowin::files
