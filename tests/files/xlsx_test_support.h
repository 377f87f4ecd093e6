#pragma once

// Helpers of the .xlsx tests: packages made from XML text, parts taken out
// of a package, and a comparison of two host workbooks field by field.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Sheet.h"
#include "files/xlsx/Limits.h"
#include "files/xlsx/Package.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/Chart.h"
#include "host/PageSetup.h"
#include "host/Shapes.h"
#include "host/Validation.h"
#include "host/Workbook.h"

namespace tallowin::files::testing {

// A zip of the parts, as written by hand.
inline std::string zipOf(const std::vector<std::pair<std::string, std::string>>& parts) {
  xlsx::PackageWriter writer("test.xlsx", 6);
  for (const auto& [name, data] : parts) writer.add(name, data);
  return writer.finish();
}

// The parts of a package, by name, as stored.
inline std::vector<std::pair<std::string, std::string>> partsOf(std::string_view bytes) {
  xlsx::PackageReader reader(bytes, "test.xlsx", xlsx::XlsxLimits{});
  std::vector<std::pair<std::string, std::string>> parts;
  for (const std::string& name : reader.partNames()) parts.emplace_back(name, reader.read(name));
  return parts;
}

inline std::string partOf(std::string_view bytes, std::string_view name) {
  xlsx::PackageReader reader(bytes, "test.xlsx", xlsx::XlsxLimits{});
  return reader.read(name);
}

// The minimal package around a workbook part, its sheets' parts and
// optional styles and shared strings, with the relationships and content
// types a producer writes: rId1.. for the sheets in order.
struct HandMadeBook {
  std::string workbook;             // xl/workbook.xml
  std::vector<std::string> sheets;  // xl/worksheets/sheetN.xml
  std::string styles;               // xl/styles.xml, optional
  std::string sharedStrings;        // xl/sharedStrings.xml, optional
};

inline std::string packageOf(const HandMadeBook& book) {
  std::string types =
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
  std::string rootRels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/></Relationships>";
  std::string rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml", types}, {"_rels/.rels", rootRels}, {"xl/workbook.xml", book.workbook}};
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml", book.sheets[i]);
  }
  if (!book.styles.empty()) {
    rels +=
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    parts.emplace_back("xl/styles.xml", book.styles);
  }
  if (!book.sharedStrings.empty()) {
    rels +=
        "<Relationship Id=\"rIdT\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/>";
    parts.emplace_back("xl/sharedStrings.xml", book.sharedStrings);
  }
  rels += "</Relationships>";
  parts.emplace_back("xl/_rels/workbook.xml.rels", rels);
  return zipOf(parts);
}

// A workbook part naming the given sheets, rId1.. in order.
inline std::string workbookXml(const std::vector<std::string>& sheetNames, std::string_view extra = {}) {
  std::string xml =
      "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
  for (std::size_t i = 0; i < sheetNames.size(); ++i)
    xml += "<sheet name=\"" + sheetNames[i] + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" +
           std::to_string(i + 1) + "\"/>";
  xml += "</sheets>";
  xml += extra;
  xml += "</workbook>";
  return xml;
}

// A worksheet part with the given sheetData content.
inline std::string worksheetXml(std::string_view sheetData, std::string_view after = {}) {
  return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>" +
         std::string(sheetData) + "</sheetData>" + std::string(after) + "</worksheet>";
}

// A test that reads workbooks made in memory into an application of its
// own, computed as a command computes them once opened.
class ReadsXlsx : public ::testing::Test {
 protected:
  host::Workbook& read(const std::string& bytes, const char* name) {
    host::Workbook& book = app.Workbooks().Add(name);
    report = readXlsx(bytes, book, name);
    book.engine().recalculate();
    return book;
  }

  host::Application app;
  host::RunningApplication running{app};
  XlsxReport report;
};

// Expects the two workbooks to hold the same model: sheets, cells, formats,
// rows and columns, views, protection, validations, page set-up, names,
// shapes and charts.
void expectSameWorkbook(host::Workbook& expected, host::Workbook& actual);
// The same for one sheet's shapes, their bounds within `boundsSlack` points
// (a file that places shapes by cells gives them back to a fraction of a
// point).
void expectSameShapes(host::Worksheet& expected, host::Worksheet& actual, double boundsSlack = 0);

}  // namespace tallowin::files::testing
