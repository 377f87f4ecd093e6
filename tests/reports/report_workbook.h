#pragma once

// The class workbook with a class and its tests filled in, on a host of a
// given version with a printer that notes which student the growth chart
// showed on each page.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Layout.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/Printer.h"
#include "support/class_workbook.h"
#include "support/host_settings.h"

namespace tallowin::reports {

// Records every job, and the Growth Chart's A2 as it stood when the job was
// printed (the chart shows that student).
class ChartPagePrinter : public host::RecordingPrinter {
 public:
  void print(const host::PrintJob& job) override {
    pickedStudents.push_back(job.sheet->Range(layout::kPickedStudent).Value());
    host::RecordingPrinter::print(job);
  }
  std::vector<host::Variant> pickedStudents;
};

// "学生01", "学生02", …: the name of the student at a position from 1.
inline std::string studentName(int position) {
  return "学生" + std::string(position < 10 ? "0" : "") + std::to_string(position);
}

// Made before the workbook's host, which is given it.
struct ReportPrinter {
  std::shared_ptr<ChartPagePrinter> printer = std::make_shared<ChartPagePrinter>();
};

class ReportWorkbook : public ReportPrinter, public testing::ClassWorkbook {
 public:
  // `students` typed into the Raw Score sheet as studentName(1), …, and
  // `tests` tests in the Settings list, each with one mark per student on
  // the Raw Score sheet.
  explicit ReportWorkbook(int students = 40, int tests = 3, std::string_view hostVersion = "11.0")
      : testing::ClassWorkbook(host::hostOfVersion(hostVersion), host::Services{.printer = printer}) {
    for (int position = 1; position <= students; ++position) {
      const int row = layout::kFirstStudentRow + position - 1;
      user.typeIn(raw(), {row, layout::kNumberCol}, std::to_string(position));
      user.typeIn(raw(), {row, layout::kNameCol}, studentName(position));
      for (int k = 1; k <= tests; ++k) raw().Cells(row, layout::scoreCol(k)).Value(50 + position + k);
    }
    layout::unprotectSettings(book);
    for (int k = 1; k <= tests; ++k) {
      settings().Cells(layout::testRow(k), layout::kTestNumberCol).Value(k);
      settings().Cells(layout::testRow(k), layout::kTestNameCol).Value("第" + std::to_string(k) + "次考试");
      raw().Cells(layout::kHeadingRow, layout::scoreCol(k)).Value("第" + std::to_string(k) + "次考试");
    }
    if (tests == 0) settings().Cells(layout::kFirstTestRow, layout::kTestNumberCol).ClearContents();
    layout::protectSettings(book);
    raw().Range("A1").Value("初一（3）班语文科成绩登记表");
  }

  void answer(std::initializer_list<host::ScriptedAnswer> answers) {
    for (const host::ScriptedAnswer& a : answers) prompts->add(a);
  }
  host::Worksheet& statistics() { return stats(); }
  host::Worksheet& chart() { return growth(); }
  const std::vector<host::PromptRecord>& transcript() const { return prompts->transcript(); }
};

}  // namespace tallowin::reports
