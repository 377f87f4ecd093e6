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
  EXPECT_EQ(hexOf(digestOf(file)), "7668ffe1ea23634223a639e72cb52ecbdc9efab99ad6ef79fff102bbebe42805");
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
// DOLLAR's cases; every workbook changed when every cell got its r.)
TEST(XlsxSameBytes, FormulaWorkbooksAreWrittenAsBefore) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"date.xlsx", "eca74a9c8b7dc267a52e1260ef7bbb9adb19957e4f2ca9762fc5aac333163387"},
      {"financial.xlsx", "1d1cee7c4838baf4260b20b780796f038ead457849e3e0f5794828ab553dd5c3"},
      {"logical.xlsx", "2f060d68e782c0df1081e54dead7be255719bf5f0a570dfe5dece5e53ce5b01a"},
      {"lookup.xlsx", "0fe5dd32eb0c740b9346c6e14ec74ea5e607c7ac3029784b3a07d657822a444e"},
      {"math.xlsx", "24131df8f00172581f60ad799cf20888e89540a27e46bdcdbe9373ada4b8fd88"},
      {"statistical.xlsx", "faf19d2af37d69a01dd6e55c4c90b21ed404616d27715234c9ee7df7a7f4acb1"},
      {"text.xlsx", "8d5f98156f787ba5c268ae7e47d4bc9af38732c0aab1f143771aaac9e8f8eab3"},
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

// Every formula of a workbook LibreOffice computed, as the engine writes it
// in A1 form, sheet by sheet: what a save and a reopening must keep.
std::vector<std::string> formulasOf(host::Workbook& book) {
  std::vector<std::string> formulas;
  engine::Workbook& engine = book.engine();
  for (std::size_t i = 0; i < engine.sheetCount(); ++i) {
    const engine::Sheet& sheet = engine.sheet(i);
    const std::optional<engine::Area> used = sheet.usedArea();
    if (!used) continue;
    sheet.forEachCell(*used, [&](engine::CellPos pos, const engine::Cell&) {
      if (const auto text = sheet.formulaText(pos, engine::Notation::A1))
        formulas.push_back(sheet.name() + "!" + engine::columnName(pos.col) + std::to_string(pos.row) + " " + *text);
    });
  }
  return formulas;
}

TEST(XlsxSameBytes, SavedAndReopenedTheFormulasAreTheSame) {
  host::Application app;
  host::RunningApplication running(app);
  for (const char* name : {"date.xlsx", "financial.xlsx", "logical.xlsx", "lookup.xlsx", "math.xlsx",
                           "statistical.xlsx", "text.xlsx", "references.xlsx", "date1904.xlsx"}) {
    SCOPED_TRACE(name);
    host::Workbook& book = app.Workbooks().Add(name);
    readXlsx(testing::readFixture("functions", name), book, name);
    const std::vector<std::string> before = formulasOf(book);
    EXPECT_FALSE(before.empty());
    host::Workbook& again = app.Workbooks().Add(std::string("副本") + name);
    readXlsx(writeXlsx(book), again, name);
    EXPECT_EQ(formulasOf(again), before);
  }
}

}  // namespace
}  // namespace tallowin::files
