// The writer's bytes, held fixed: a change to how a part is packed or a
// cell is written must give the same file where nothing else changed (a
// teacher's backup tool, and the file service's check for a file another
// program changed, compare files byte for byte). When a change is meant to
// alter the file, the digests below are brought up to date with it, and the
// commit says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Sheet.h"
#include "files/ContentDigest.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/Range.h"
#include "support/fixtures.h"

namespace tallowin::files {
namespace {

std::string hexOf(const ContentDigest& digest) {
  std::string out;
  char byte[3];
  for (const unsigned char b : digest.sha256) {
    std::snprintf(byte, sizeof byte, "%02x", b);
    out += byte;
  }
  return out;
}

double oneDecimal(double x) { return static_cast<double>(static_cast<long long>(x * 10 + (x < 0 ? -0.5 : 0.5))) / 10; }

// The largest class as the file benchmark fills it: 997 students, 30 tests
// on four score sheets, marks with one decimal, bordered.
void fillLargestClass(host::Workbook& book) {
  book.addSheet("设置").Range("B2").Value(997);
  std::vector<engine::Sheet*> sheets;
  for (const char* name : {"试卷分", "折算分", "标准分", "学科名次"}) sheets.push_back(&book.addSheet(name).engine());
  engine::CellFormat bordered;
  bordered.borders.fill(
      engine::Border{engine::LineStyle::Continuous, engine::BorderWeight::Thin, engine::kAutomaticColor});
  const engine::StyleId border = book.engine().styles().intern(bordered);
  for (engine::Sheet* sheet : sheets) {
    sheet->setValue({1, 1}, engine::Value("初一（3）班语文成绩表"));
    for (int row = 3; row <= 999; ++row) {
      sheet->setValue({row, 1}, engine::Value(static_cast<double>(row - 2)));
      sheet->setValue({row, 2}, engine::Value("学生" + std::to_string(row - 2)));
    }
  }
  for (int k = 1; k <= 30; ++k)
    for (int row = 3; row <= 999; ++row) {
      const double raw = oneDecimal(40 + ((row * 37 + k * 101) % 1101) / 10.0);
      sheets[0]->setValue({row, k + 2}, engine::Value(raw));
      sheets[1]->setValue({row, k + 2}, engine::Value(oneDecimal(raw * 0.6667)));
      sheets[2]->setValue({row, k + 2}, engine::Value(oneDecimal((raw - 95) / 31.7)));
      sheets[3]->setValue({row, 2 * k + 1}, engine::Value(raw));
      sheets[3]->setValue({row, 2 * k + 2}, engine::Value(static_cast<double>((row * 53 + k) % 997 + 1)));
      for (engine::Sheet* sheet : sheets) sheet->setStyle({row, k + 2}, border);
    }
}

TEST(XlsxSameBytes, TheLargestClassIsWrittenAsBefore) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  fillLargestClass(book);
  const std::string file = writeXlsx(book);
  EXPECT_EQ(hexOf(digestOf(file)), "906a4a80b14a4dabad2986c5369a3a3def1352c879f51288ce2eb66ae333cc46");
  // Read back and written again, the same bytes.
  host::Workbook& again = app.Workbooks().Add("副本.xlsx");
  readXlsx(file, again, "班级.xlsx");
  EXPECT_EQ(writeXlsx(again), file);
}

// The function fixtures hold formulas of every kind (shared, array, text,
// logical and error results, functions the engine computes differently):
// read and written again, each gives the bytes it gave before. (The logical
// and math workbooks changed when XOR, ISFORMULA and the .PRECISE functions
// took the _xlfn. prefix LibreOffice writes them with; text.xlsx gained
// DOLLAR's cases.)
TEST(XlsxSameBytes, FormulaWorkbooksAreWrittenAsBefore) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"date.xlsx", "23881505f34b6b8b659a38d99840cabee559d8ebba1b5bcef9b7a3c6395fcdc2"},
      {"financial.xlsx", "8d93a3e9d708626df4edec65e160054326921aa3dfb718f7d721a472678d07fc"},
      {"logical.xlsx", "f916e8c0e1ad027769f1b291bde22edad8ea11a2d610c203fc2f899b69d8034e"},
      {"lookup.xlsx", "b4fe4c032cdf9251c6abb7f594b160222bf43ce689fd79b7cd222c5b1b9427a7"},
      {"math.xlsx", "eff23bdf0c3881eb7489691a9f4c0ffed49bae95723b4825e31e63561cf5336a"},
      {"statistical.xlsx", "e2bc3ed4a5b4c3dfa9b0eeccc6c3d53b887db05661ee8c7df4842014ca6c07be"},
      {"text.xlsx", "d33adcf15f8ea5ebd21881e1fb15b5fb970f44c717f90f783bdc19452e8e2ca1"},
  };
  host::Application app;
  host::RunningApplication running(app);
  for (const auto& [name, digest] : cases) {
    SCOPED_TRACE(name);
    host::Workbook& book = app.Workbooks().Add(name);
    readXlsx(testing::readFixture("functions", name), book, name);
    EXPECT_EQ(hexOf(digestOf(writeXlsx(book))), digest);
  }
}

}  // namespace
}  // namespace tallowin::files
