// The package we write is a valid one: every part has its content type,
// every relationship leads to a part, every part is XML, and the worksheet's
// elements come in the order the file format requires.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <map>
#include <set>

#include "files/xlsx/Relationships.h"
#include "files/xlsx/WorksheetOrder.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/PageSetup.h"
#include "host/Shapes.h"
#include "host/Validation.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using namespace host;

class WrittenPackage : public ::testing::Test {
 protected:
  WrittenPackage() {
    Worksheet& settings = book.addSheet("设置");
    Worksheet& raw = book.addSheet("试卷分");
    settings.Range("A1").Value("班级");
    settings.Shapes().addCommandButton("btnAddTestOK", "确定", {10, 10, 60, 20});
    raw.Range("A1:C3").Value(80);
    raw.Range("D1").Formula("=SUM(A1:C1)");
    raw.Range("D1:D3").FillDown();
    raw.Range("A1:C3").Validation().Add({.Type = xlValidateDecimal, .Formula1 = "0", .Formula2 = "100"});
    raw.Columns(2).ColumnWidth(12);
    raw.PageSetup().PrintTitleRows("$1:$1");
    raw.PageSetup().CenterHeader("成绩");
    raw.Protect({.Password = "pw"});
    for (const auto& [name, data] : testing::partsOf(writeXlsx(book))) parts[name] = data;
  }

  pugi::xml_document parsed(const std::string& name) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(parts.at(name).c_str())) << name;
    return doc;
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  std::map<std::string, std::string> parts;
};

TEST_F(WrittenPackage, HasTheRequiredParts) {
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "docProps/app.xml",
                           "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/sharedStrings.xml",
                           "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/tallowin/objects.xml"})
    EXPECT_TRUE(parts.count(name)) << name;
}

TEST_F(WrittenPackage, EveryPartIsXmlWithAContentType) {
  const pugi::xml_document types = parsed("[Content_Types].xml");
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> overrides;
  for (pugi::xml_node node : types.document_element().children("Default"))
    defaults[node.attribute("Extension").value()] = node.attribute("ContentType").value();
  for (pugi::xml_node node : types.document_element().children("Override"))
    overrides[node.attribute("PartName").value()] = node.attribute("ContentType").value();
  for (const auto& [name, data] : parts) {
    SCOPED_TRACE(name);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(data.c_str()));
    if (name == "[Content_Types].xml") continue;
    const std::string extension = name.substr(name.rfind('.') + 1);
    EXPECT_TRUE(overrides.count("/" + name) || defaults.count(extension));
  }
  for (const auto& [partName, type] : overrides) EXPECT_TRUE(parts.count(partName.substr(1))) << partName;
  EXPECT_EQ(overrides.at("/xl/workbook.xml"),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
  EXPECT_EQ(overrides.at("/xl/worksheets/sheet2.xml"),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
}

TEST_F(WrittenPackage, EveryRelationshipLeadsToAPart) {
  std::set<std::string> targets;
  for (const auto& [name, data] : parts) {
    if (!name.ends_with(".rels")) continue;
    const std::string folder = name.substr(0, name.find("_rels/"));
    const std::string source = folder + name.substr(name.find("_rels/") + 6, name.size() - name.find("_rels/") - 11);
    const pugi::xml_document rels = parsed(name);
    std::set<std::string> ids;
    for (pugi::xml_node node : rels.document_element().children("Relationship")) {
      const std::string target = xlsx::resolveTarget(source, node.attribute("Target").value());
      EXPECT_TRUE(parts.count(target)) << name << " -> " << target;
      EXPECT_TRUE(ids.insert(node.attribute("Id").value()).second) << "duplicate id in " << name;
      targets.insert(target);
    }
  }
  // Each sheet of the workbook part is reached through its relationship.
  const pugi::xml_document workbook = parsed("xl/workbook.xml");
  const pugi::xml_document rels = parsed("xl/_rels/workbook.xml.rels");
  for (pugi::xml_node sheet : workbook.document_element().child("sheets").children("sheet")) {
    const std::string id = sheet.attribute("r:id").value();
    EXPECT_TRUE(rels.document_element().find_child_by_attribute("Relationship", "Id", id.c_str())) << id;
  }
}

TEST_F(WrittenPackage, WorksheetElementsComeInTheRequiredOrder) {
  for (const char* name : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
    SCOPED_TRACE(name);
    const pugi::xml_document sheet = parsed(name);
    std::size_t last = 0;
    bool first = true;
    for (pugi::xml_node node : sheet.document_element().children()) {
      // An element of the format's later additions stands at its place
      // inside a markup-compatibility wrapper.
      if (std::string_view(node.name()) == "mc:AlternateContent") node = node.child("mc:Choice").first_child();
      const std::size_t place = xlsx::worksheetOrderOf(node.name());
      ASSERT_LT(place, xlsx::kWorksheetOrder.size()) << node.name();
      if (!first) {
        EXPECT_LT(last, place) << node.name();
      }
      last = place;
      first = false;
    }
  }
  const pugi::xml_document raw = parsed("xl/worksheets/sheet2.xml");
  for (const char* element : {"sheetViews", "cols", "sheetData", "sheetProtection", "dataValidations", "pageMargins",
                              "pageSetup", "headerFooter"})
    EXPECT_TRUE(raw.document_element().child(element)) << element;
}

// The fourth cell of a row (A..C hold marks, D the total); the cells follow
// each other, so they go without their references.
pugi::xml_node fourthCell(const pugi::xml_node& data, const char* row) {
  pugi::xml_node cell = data.find_child_by_attribute("row", "r", row).child("c");
  for (int i = 0; i < 3 && cell; ++i) cell = cell.next_sibling("c");
  return cell;
}

TEST_F(WrittenPackage, AFilledDownColumnIsOneSharedFormula) {
  const pugi::xml_document raw = parsed("xl/worksheets/sheet2.xml");
  const pugi::xml_node data = raw.document_element().child("sheetData");
  const pugi::xml_node master = fourthCell(data, "1");
  EXPECT_STREQ(master.attribute("r").value(), "D1");
  EXPECT_STREQ(master.child("f").attribute("t").value(), "shared");
  EXPECT_STREQ(master.child("f").attribute("ref").value(), "D1:D3");
  EXPECT_STREQ(master.child("f").child_value(), "SUM(A1:C1)");
  EXPECT_STREQ(master.child("v").child_value(), "240");
  const pugi::xml_node next = fourthCell(data, "3");
  EXPECT_STREQ(next.child("f").attribute("si").value(), master.child("f").attribute("si").value());
  EXPECT_STREQ(next.child("f").child_value(), "");
}

// Every row and every cell names its place, as the spreadsheet writes them:
// some readers (gnumeric's) see an empty sheet when a cell goes without.
TEST_F(WrittenPackage, EveryRowAndCellHasItsReference) {
  for (const char* name : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
    SCOPED_TRACE(name);
    const pugi::xml_document sheet = parsed(name);
    int cells = 0;
    for (pugi::xml_node row : sheet.document_element().child("sheetData").children("row")) {
      EXPECT_TRUE(row.attribute("r"));
      for (pugi::xml_node cell : row.children("c")) {
        ++cells;
        const std::string ref = cell.attribute("r").value();
        EXPECT_TRUE(ref.ends_with(row.attribute("r").value())) << ref;
      }
    }
    EXPECT_GT(cells, 0);
  }
  const pugi::xml_document raw = parsed("xl/worksheets/sheet2.xml");
  EXPECT_STREQ(
      raw.document_element().child("sheetData").first_child().first_child().next_sibling().attribute("r").value(),
      "B1");
}

TEST_F(WrittenPackage, ProtectionKeepsTheHashNeverThePassword) {
  const std::string& raw = parts.at("xl/worksheets/sheet2.xml");
  EXPECT_EQ(raw.find("\"pw\""), std::string::npos);
  const pugi::xml_document sheet = parsed("xl/worksheets/sheet2.xml");
  const pugi::xml_node protection = sheet.document_element().child("sheetProtection");
  EXPECT_STREQ(protection.attribute("algorithmName").value(), "SHA-512");
  EXPECT_EQ(std::string(protection.attribute("hashValue").value()).size(), 88U);  // 64 bytes in Base64
  EXPECT_STREQ(protection.attribute("spinCount").value(), "1000");
  EXPECT_STREQ(protection.attribute("sheet").value(), "1");
}

TEST(WrittenPackageOfAnEmptyWorkbook, IsRefused) {
  Application app;
  RunningApplication running(app);
  Workbook& book = app.Workbooks().Add("空.xlsx");
  EXPECT_THROW(writeXlsx(book), FileError);
}

}  // namespace
}  // namespace tallowin::files
