// The analysis commands on the largest class: 997 students with marks in 30
// tests on all three score sheets, the current test the 30th. Measures the
// overall statistics of the current test and a comparison of test 1 with it
// (scripted answers, No to fitting and Yes to printing, on a null printer).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/clsWholeAnalyse.h"
#include "analysis/clsZXAnalyse.h"
#include "bench_marks.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"

namespace tallowin::analysis {
namespace {

constexpr int kStudents = bench::kLargestClass;
constexpr int kTests = bench::kTermTests;

using bench::Marks;

struct LargestClass {
  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app{host::Settings(),
                        host::Services{.prompts = prompts, .printer = std::make_shared<host::NullPrinter>()}};
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  LargestClass() {
    host::Worksheet& settings = book.addSheet("设置");
    for (const char* name : {"试卷分", "折算分", "标准分", "学科名次", "整体统计", "成长图", "报表"})
      book.addSheet(name);
    settings.Range("B2").Value(kStudents);
    settings.Range("D2").Value(kTests);
    settings.Range("G2").Value("2k3");
    settings.Range("D5").Value("初一(3)班");
    settings.Range("F5").Value("数学");
    for (int k = 1; k <= kTests; ++k) {
      settings.Cells(10 + k, 1).Value(k);
      settings.Cells(10 + k, 2).Value("第" + std::to_string(k) + "次");
      settings.Cells(10 + k, 3).Value(150);
      settings.Cells(10 + k, 4).Value(100);
      int i = 0;
      for (double threshold : {135, 120, 105, 90, 75, 45}) settings.Cells(10 + k, 6 + i++).Value(threshold);
    }
    Marks generator;
    for (const char* name : {"试卷分", "折算分", "标准分"}) {
      host::Worksheet& sheet = book.Worksheets(name);
      sheet.Range("A2").Value("学号");
      sheet.Range("B2").Value("姓名");
      for (int k = 1; k <= kTests; ++k) sheet.Cells(2, k + 2).Value("第" + std::to_string(k) + "次");
      for (int r = 3; r < 3 + kStudents; ++r) {
        sheet.Cells(r, 1).Value(r - 2);
        sheet.Cells(r, 2).Value("学生" + std::to_string(r - 2));
        for (int k = 1; k <= kTests; ++k) sheet.Cells(r, k + 2).Value(generator.next());
      }
    }
    host::Worksheet& stats = book.Worksheets("整体统计");
    stats.Range("C2:IV23").Locked(false);
    layout::protectSettings(book);
    layout::protectOverallStatistics(book);
  }
};

void BM_WholeAnalyseOfTheCurrentTest(benchmark::State& state) {
  LargestClass data;
  for (auto _ : state) clsWholeAnalyse().WholeAnalyse();
  benchmark::DoNotOptimize(data.book.Worksheets("整体统计").Range("AF6").Value());
}
BENCHMARK(BM_WholeAnalyseOfTheCurrentTest)->Unit(benchmark::kMillisecond);

void BM_ZXAnalyseTest1WithTheCurrentTest(benchmark::State& state) {
  LargestClass data;
  for (auto _ : state) {
    for (const char* answer : {"1", "1"}) data.prompts->add(host::ScriptedAnswer::typing(answer));
    for (const char* answer : {"no", "yes"}) data.prompts->add(host::ScriptedAnswer::word(answer));
    clsZXAnalyse().ZXAnalyse();
  }
  benchmark::DoNotOptimize(data.book.Worksheets("报表").Range("H1000").Value());
}
BENCHMARK(BM_ZXAnalyseTest1WithTheCurrentTest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::analysis
