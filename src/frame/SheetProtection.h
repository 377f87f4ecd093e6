#pragma once

#include <string>

#include "host/Host.h"

// The protection the add-in gives each protected sheet, from one table:
// which password, and which options under each host-version marker.
namespace tallowin::layout {

// Settings: SheetPassword, drawing objects protected.
void protectSettings(host::Workbook& book);
void unprotectSettings(host::Workbook& book);
// Overall Statistics: under "2k" drawing objects only; otherwise contents,
// scenarios, drawing objects, and formatting cells, columns and rows and
// inserting columns allowed.
void protectOverallStatistics(host::Workbook& book);
void unprotectOverallStatistics(host::Workbook& book);
// Those options with the password given, under the 2000 host's marker or not.
host::ProtectOptions overallStatisticsProtection(bool marker2000, std::string password);
// Growth Chart: ChartPassword; under "2k" drawing objects only, otherwise
// also formatting columns allowed.
void protectGrowthChart(host::Workbook& book);
host::ProtectOptions growthChartProtection(bool marker2000, std::string password);
void unprotectGrowthChart(host::Workbook& book);
// The same for a sheet given, whichever it is (the chart refresh works on the
// active sheet).
void protectAsGrowthChart(host::Worksheet& sheet);
void unprotectAsGrowthChart(host::Worksheet& sheet);

// Protects again the sheets whose protection follows the host-version
// marker (Overall Statistics, Growth Chart) as the marker given says,
// whatever marker they were protected under: a workbook moved from the 2000
// host to a newer one, or back, takes the protection its new host's
// commands rely on.
void protectForMarker(host::Workbook& book, bool marker2000);

}  // namespace tallowin::layout
