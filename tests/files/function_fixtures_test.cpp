// The function library against workbooks LibreOffice Calc computed
// (tests/fixtures/functions/, made by make_fixtures.sh there): every formula
// of each file is computed again by the engine and compared with the value
// the file stores for it.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ErrorCode.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "support/fixtures.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

struct StoredResult {
  std::string where;
  std::string formula;
  engine::Value stored;
};

// Numbers to a relative 1e-12 (the file keeps 15 to 17 digits), texts and
// booleans exactly, errors by kind.
bool sameResult(const engine::Value& stored, const engine::Value& computed) {
  if (stored.isNumber() && computed.isNumber()) {
    const double a = stored.asNumber();
    const double b = computed.asNumber();
    return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
  }
  return stored.kind() == computed.kind() && stored == computed;
}

// The value the file stores for each formula cell of its n-th sheet, by
// the cell's name ("A1"): read from the XML, not through our reader, which
// computes formulas afresh. LibreOffice writes sheet n as sheetN.xml.
std::map<std::string, engine::Value> storedValues(std::string_view bytes, std::size_t n) {
  pugi::xml_document strings;
  strings.load_string(testing::partOf(bytes, "xl/sharedStrings.xml").c_str());
  std::vector<std::string> shared;
  for (pugi::xml_node si : strings.child("sst").children("si")) shared.push_back(si.child_value("t"));
  pugi::xml_document sheet;
  sheet.load_string(testing::partOf(bytes, "xl/worksheets/sheet" + std::to_string(n) + ".xml").c_str());
  std::map<std::string, engine::Value> values;
  for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
    for (pugi::xml_node c : row.children("c")) {
      if (!c.child("f")) continue;
      const std::string type = c.attribute("t").value();
      const std::string v = c.child_value("v");
      engine::Value value;
      if (type == "s")
        value = engine::Value(shared.at(std::stoul(v)));
      else if (type == "str")
        value = engine::Value(v);
      else if (type == "b")
        value = engine::Value(v == "1");
      else if (type == "e")
        value = engine::Value(engine::parseErrorText(v).value_or(engine::ErrorCode::Null));
      else if (!v.empty())
        value = engine::Value(std::stod(v));
      values[c.attribute("r").value()] = value;
    }
  }
  return values;
}

class FunctionFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(FunctionFixture, EngineReproducesEveryStoredValue) {
  const std::string name = std::string(GetParam()) + ".xlsx";
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add(name);
  const std::string bytes = tallowin::testing::readFixture("functions", name);
  readXlsx(bytes, book, name);
  engine::Workbook& engineBook = book.engine();

  std::vector<std::pair<engine::Sheet*, engine::CellPos>> cells;
  std::vector<StoredResult> stored;
  std::size_t formulasInFile = 0;
  for (std::size_t i = 0; i < engineBook.sheetCount(); ++i) {
    engine::Sheet& sheet = engineBook.sheet(i);
    const std::map<std::string, engine::Value> values = storedValues(bytes, i + 1);
    formulasInFile += values.size();
    // LibreOffice stores #NAME? for a case it could not read (a misspelt
    // function, a reference it does not take): such a case checks nothing.
    for (const auto& [at, value] : values)
      EXPECT_FALSE(value.isError() && value.asError() == engine::ErrorCode::Name) << sheet.name() << "!" << at;
    const auto used = sheet.usedArea();
    if (!used) continue;
    sheet.forEachCell(*used, [&](engine::CellPos pos, const engine::Cell& cell) {
      if (!cell.formula) return;
      const std::string at = engine::columnName(pos.col) + std::to_string(pos.row);
      const auto found = values.find(at);
      ASSERT_NE(found, values.end()) << at;
      cells.emplace_back(&sheet, pos);
      stored.push_back(
          {sheet.name() + "!" + at, sheet.formulaText(pos, engine::Notation::A1).value_or(""), found->second});
    });
  }
  ASSERT_FALSE(stored.empty());
  // A formula the reader could not read would be passed over unseen, and
  // one it keeps with its stored value (a function the engine lacks)
  // would match that value without being computed.
  ASSERT_EQ(stored.size(), formulasInFile);
  ASSERT_TRUE(engineBook.keptResults().empty()) << "a formula the engine cannot compute as the file did";
  engineBook.recalculate();  // every formula computed afresh, whatever the reader kept

  std::size_t reproduced = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const engine::Value computed = cells[i].first->value(cells[i].second);
    if (sameResult(stored[i].stored, computed)) {
      ++reproduced;
      continue;
    }
    ADD_FAILURE() << stored[i].where << " " << stored[i].formula << ": the file has " << describe(stored[i].stored)
                  << ", the engine " << describe(computed);
  }
  RecordProperty("reproduced", std::to_string(reproduced) + " of " + std::to_string(stored.size()));
  std::cout << name << ": " << reproduced << " of " << stored.size() << " stored values reproduced\n";
}

INSTANTIATE_TEST_SUITE_P(Groups, FunctionFixture,
                         ::testing::Values("math", "date", "logical", "statistical", "lookup", "text", "financial",
                                           "date1904", "references"));

}  // namespace
}  // namespace tallowin::files
