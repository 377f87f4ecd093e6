#pragma once

#include <string>

#include "frame/Layout.h"
#include "host/Host.h"

// Reading the class workbook's layout through the host: the helpers every
// command shares.
namespace tallowin::layout {

host::Worksheet& sheet(host::Workbook& book, std::string_view name);
host::Worksheet& settings(host::Workbook& book);

// k of the current test (Settings D2), as a 16-bit integer.
int currentTest(host::Workbook& book);
// The row of the last name on the Raw Score sheet, rows 3 to 999; 2 (the
// headings) when there is none.
int lastNameRow(host::Workbook& book);
// The last student row: the last name on the Raw Score sheet, so that the
// students below an empty name row belong to the class, or Settings B2 + 2
// (B2 as a 16-bit integer) when a count kept by hand reaches further; never
// beyond row 999. B2 itself stays what the workbook makes it, the number of
// names.
int lastStudentRow(host::Workbook& book);
// The number of tests: the consecutive non-empty cells of column `col` of
// the Settings sheet from row 11 down (column A for the numbers, B for the names).
int countTests(host::Workbook& book, int col = kTestNumberCol);
// True when Settings G2 holds the 2000 host's marker "2k".
bool isMarker2000(host::Workbook& book);

// The list range of the Settings drop-down of tests: the test names from
// row 11 down to `lastTestRow`, "$B$11:$B$14".
std::string testNameList(int lastTestRow);

// {J5}{B5}{D5}{F5} of the Settings sheet followed by `ending`: a sheet's title.
std::string title(host::Workbook& book, std::string_view ending);

}  // namespace tallowin::layout
