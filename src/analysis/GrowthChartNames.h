#pragma once

#include <string>

#include "host/Workbook.h"

// The two workbook names the growth chart draws from. The chart's first
// series takes its values from "成绩", which follows "学生", which follows the
// picked student in the Growth Chart sheet's A2: so the chart moves with the
// scroll bar and the list box without any command running.
namespace tallowin::analysis {

// "学生": the picked student's number and name on the score sheet that the
// Growth Chart sheet's B29 names, =OFFSET({B29}!R2C1,成长图!R2C1,0,1,2).
// Raises the host's 1004 when B29 names no sheet.
void defineStudentName(host::Workbook& book);

// "成绩": the picked student's scores in tests 1 to `tests`, the cells two
// columns right of "学生", =OFFSET(学生,,2,,{tests}).
void defineMarksName(host::Workbook& book, int tests);

// The chart's categories: the names of tests 1 to `tests` in the Raw Score
// sheet's heading row, =试卷分!R2C3:R2C{column of test `tests`}.
std::string chartCategories(int tests);

}  // namespace tallowin::analysis
