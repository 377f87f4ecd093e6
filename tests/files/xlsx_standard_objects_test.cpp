// The charts and form controls in the standard parts other programs read:
// a workbook read back from those parts alone (our own part taken out),
// what the parts say to another program, and files written the way
// LibreOffice writes them after saving our workbook.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/Chart.h"
#include "host/Shapes.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using namespace host;

// EMU and pixel rounding of the anchors: well under a pixel.
constexpr double kBoundsSlack = 0.01;

std::string withoutPart(std::string_view bytes, std::string_view name) {
  auto parts = testing::partsOf(bytes);
  std::erase_if(parts, [&](const auto& part) { return part.first == name; });
  return testing::zipOf(parts);
}

pugi::xml_document parsedPart(std::string_view bytes, std::string_view name) {
  pugi::xml_document doc;
  const std::string text = testing::partOf(bytes, name);
  EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << name;
  return doc;
}

// The class workbook's objects in small: the settings sheet's buttons (the
// confirm button hidden) and test drop-down, the growth chart's list box,
// scroll bar and chart drawn from the name 成绩.
class StandardObjects : public ::testing::Test {
 protected:
  StandardObjects() {
    raw.Range("A2").Value("学号");
    raw.Range("B2").Value("姓名");
    raw.Range("C2").Value("期中");
    raw.Range("D2").Value("月考");
    raw.Range("E2").Value("期末");
    const char* names[] = {"王子涵", "李欣怡", "张梓轩"};
    for (int i = 0; i < 3; ++i) {
      raw.Cells(i + 3, 1).Value(i + 1);
      raw.Cells(i + 3, 2).Value(names[i]);
      raw.Cells(i + 3, 3).Value(100 + i * 10);
      raw.Cells(i + 3, 4).Value(90.5 + i);
      if (i != 1) raw.Cells(i + 3, 5).Value(80 + i);
    }
    settings.Range("B11").Value("期中");
    settings.Range("B12").Value("月考");
    settings.Range("B13").Value("期末");
    settings.Columns(3).ColumnWidth(20);
    settings.Rows(4).RowHeight(30);

    CommandButton& confirm = settings.Shapes().addCommandButton("btnAddTestOK", "确定", {400, 120, 80, 24});
    confirm.Visible(false);
    settings.Shapes().addCommandButton("btnOneKey", "一键分析", {300.75, 80.25, 96, 30});
    DropDown& tests = settings.Shapes().addDropDown("Drop Down 12", {300, 40, 120, 18});
    tests.ListFillRange("$B$11:$B$13");
    tests.DropDownLines(3);
    settings.Range("D2").Value(2);  // the drop-down takes its linked cell's value
    tests.LinkedCell("$D$2");
    tests.PrintObject(false);

    growth.Range("A2").Value(2);
    ListBox& list = growth.Shapes().addListBox("List Box 4", {0, 30, 60, 200});
    list.ListFillRange("试卷分!$B$3:$B$5");
    list.Value(2);
    list.LinkedCell("$A$2");
    list.Display3DShading(true);
    ScrollBar& bar = growth.Shapes().addScrollBar("Scroll Bar 1", {70, 240, 300, 16});
    bar.Min(1);
    bar.Max(3);
    bar.SmallChange(1);
    bar.LargeChange(2);
    bar.Value(2);
    bar.LinkedCell("$A$2");

    book.Names().Add({.Name = "学生", .RefersToR1C1 = "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)"});
    book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(学生,,2,,3)"});
    ChartObject& object = growth.Shapes().addChart("图表 2", {70, 30, 400, 200});
    Chart& chart = object.Chart();
    chart.ChartType(xlLineMarkers);
    chart.HasTitle(true);
    chart.ChartTitle().Text("学生成长图");
    Series& marks = chart.SeriesCollection().NewSeries();
    marks.Name("成绩");
    marks.Values("=成绩");
    marks.XValues("=试卷分!$C$2:$E$2");
    Axis& scale = chart.Axes(xlValue);
    scale.MinimumScale(0);
    scale.MaximumScale(120);
    scale.MajorUnit(10);
    scale.MinorUnit(2);
    scale.CrossesAt(0);
  }

  // The workbook as another program reads it: our own part taken out.
  std::string standardOnly() { return withoutPart(writeXlsx(book), "xl/tallowin/objects.xml"); }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& settings = book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");
  Worksheet& growth = book.addSheet("成长图");
};

TEST_F(StandardObjects, ReadBackFromTheStandardPartsAlone) {
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  const XlsxReport report = readXlsx(standardOnly(), copy, "班级.xlsx");
  EXPECT_TRUE(report.unsupported.empty()) << report.unsupported.front();
  EXPECT_TRUE(report.notes.empty()) << report.notes.front();
  for (const char* name : {"设置", "试卷分", "成长图"}) {
    SCOPED_TRACE(name);
    testing::expectSameShapes(book.Worksheets(name), copy.Worksheets(name), kBoundsSlack);
  }
}

TEST_F(StandardObjects, TheChartReadBackFollowsTheNameItWasDrawnFrom) {
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(standardOnly(), copy, "班级.xlsx");
  Series& marks = copy.Worksheets("成长图").Shapes()("图表 2").Chart().SeriesCollection()(1);
  EXPECT_EQ(marks.Values(), "=成绩");
  copy.Worksheets("成长图").Range("A2").Value(3);
  EXPECT_EQ(marks.evaluatedValues(), (std::vector<std::optional<double>>{120, 92.5, 82}));
}

// The chart part holds the range the name gives now, with the values it
// shows: LibreOffice draws no series from a name.
TEST_F(StandardObjects, TheChartPartHoldsThePickedStudentsRangeAndValues) {
  const std::string bytes = writeXlsx(book);
  const pugi::xml_document chart = parsedPart(bytes, "xl/charts/chart1.xml");
  const pugi::xml_node series = chart.select_node("//c:ser").node();
  EXPECT_STREQ(series.select_node("c:val/c:numRef/c:f").node().text().get(), "试卷分!$C$4:$E$4");
  EXPECT_STREQ(series.select_node("c:cat/c:strRef/c:f").node().text().get(), "试卷分!$C$2:$E$2");
  std::vector<std::string> cached;
  for (const pugi::xpath_node& point : series.select_nodes("c:val/c:numRef/c:numCache/c:pt"))
    cached.push_back(std::string(point.node().attribute("idx").value()) + "=" + point.node().child_value("c:v"));
  EXPECT_EQ(cached, (std::vector<std::string>{"0=110", "1=91.5"}));  // no point for the missing mark
  EXPECT_STREQ(chart.select_node("//c:valAx/c:scaling/c:max").node().attribute("val").value(), "120");
  EXPECT_STREQ(chart.select_node("//c:valAx/c:majorUnit").node().attribute("val").value(), "10");
}

struct ControlCase {
  const char* sheetPart;
  const char* vmlPart;
  const char* name;
  std::vector<std::pair<const char*, const char*>> clientData;  // element, text ("" for a flag)
  const char* style;                                            // what the shape's style must hold
};

// What the legacy drawing tells another program of each control.
TEST_F(StandardObjects, TheLegacyDrawingDescribesEachControl) {
  const std::string bytes = writeXlsx(book);
  const std::vector<ControlCase> cases = {
      {"xl/worksheets/sheet1.xml",
       "xl/drawings/vmlDrawing1.vml",
       "btnAddTestOK",
       {{"FmlaMacro", "[0]!btnAddTestOK_Click"}, {"PrintObject", "False"}},
       "visibility:hidden"},
      {"xl/worksheets/sheet1.xml",
       "xl/drawings/vmlDrawing1.vml",
       "Drop_x0020_Down_x0020_12",
       {{"FmlaRange", "设置!$B$11:$B$13"},
        {"FmlaLink", "设置!$D$2"},
        {"Sel", "2"},
        {"DropLines", "3"},
        {"NoThreeD", ""},
        {"PrintObject", "False"}},
       "z-index"},
      {"xl/worksheets/sheet3.xml",
       "xl/drawings/vmlDrawing3.vml",
       "List_x0020_Box_x0020_4",
       {{"FmlaRange", "试卷分!$B$3:$B$5"}, {"FmlaLink", "成长图!$A$2"}, {"Sel", "2"}, {"SelType", "Single"}},
       "z-index"},
      {"xl/worksheets/sheet3.xml",
       "xl/drawings/vmlDrawing3.vml",
       "Scroll_x0020_Bar_x0020_1",
       {{"FmlaLink", "成长图!$A$2"},
        {"Min", "1"},
        {"Max", "3"},
        {"Inc", "1"},
        {"Page", "2"},
        {"Val", "2"},
        {"Horiz", ""}},
       "z-index"},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    const pugi::xml_document vml = parsedPart(bytes, c.vmlPart);
    const pugi::xml_node shape = vml.document_element().find_child_by_attribute("v:shape", "id", c.name);
    ASSERT_TRUE(shape);
    EXPECT_NE(std::string(shape.attribute("style").value()).find(c.style), std::string::npos);
    const pugi::xml_node data = shape.child("x:ClientData");
    for (const auto& [element, text] : c.clientData) {
      const pugi::xml_node node = data.child((std::string("x:") + element).c_str());
      EXPECT_TRUE(node) << element;
      EXPECT_STREQ(node.child_value(), text) << element;
    }
    // The sheet's control of the same number names it and its property part.
    const std::string spid = shape.attribute("o:spid").value();
    const pugi::xml_document sheet = parsedPart(bytes, c.sheetPart);
    const pugi::xml_node control = sheet.select_node(("//control[@shapeId='" + spid.substr(8) + "']").c_str()).node();
    ASSERT_TRUE(control) << spid;
    EXPECT_TRUE(control.attribute("r:id"));
  }
  const pugi::xml_document settingsVml = parsedPart(bytes, "xl/drawings/vmlDrawing1.vml");
  const pugi::xml_node visible = settingsVml.document_element().find_child_by_attribute("v:shape", "id", "btnOneKey");
  EXPECT_EQ(std::string(visible.attribute("style").value()).find("visibility:hidden"), std::string::npos);
}

TEST_F(StandardObjects, TheControlPropertyPartsSayTheSame) {
  const std::string bytes = writeXlsx(book);
  const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> cases = {
      {"xl/ctrlProps/ctrlProp1.xml", {{"objectType", "Button"}}},
      {"xl/ctrlProps/ctrlProp3.xml",
       {{"objectType", "Drop"},
        {"fmlaRange", "设置!$B$11:$B$13"},
        {"fmlaLink", "设置!$D$2"},
        {"sel", "2"},
        {"dropLines", "3"},
        {"noThreeD", "1"}}},
      {"xl/ctrlProps/ctrlProp4.xml",
       {{"objectType", "List"}, {"fmlaRange", "试卷分!$B$3:$B$5"}, {"sel", "2"}, {"selType", "single"}}},
      {"xl/ctrlProps/ctrlProp5.xml",
       {{"objectType", "Scroll"},
        {"fmlaLink", "成长图!$A$2"},
        {"min", "1"},
        {"max", "3"},
        {"inc", "1"},
        {"page", "2"},
        {"val", "2"},
        {"horiz", "1"}}},
  };
  for (const auto& [part, attributes] : cases) {
    SCOPED_TRACE(part);
    const pugi::xml_document doc = parsedPart(bytes, part);
    for (const auto& [name, text] : attributes)
      EXPECT_STREQ(doc.document_element().attribute(name).value(), text) << name;
  }
}

// Our own part stays what our reader prefers: with both, the standard
// parts add nothing.
TEST_F(StandardObjects, OurOwnPartIsReadInsteadOfTheStandardParts) {
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(writeXlsx(book), copy, "班级.xlsx");
  for (const char* name : {"设置", "成长图"}) {
    SCOPED_TRACE(name);
    testing::expectSameShapes(book.Worksheets(name), copy.Worksheets(name));
  }
}

// The settings sheet's parts as LibreOffice 7.4 writes them when it saves
// our workbook: the buttons in the legacy drawing under names of its own
// ("shape_0" for each), their names and numbers in the sheet's controls, the
// hidden state only on a plain shape of the drawing, and the drop-down
// dropped (it keeps only a shape of its name).
constexpr std::string_view kSavedVml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" )"
    R"(xmlns:x="urn:schemas-microsoft-com:office:excel" xmlns:w10="urn:schemas-microsoft-com:office:word">)"
    R"(<v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201" path="m,l,21600l21600,21600l21600,xe">)"
    R"(<v:stroke joinstyle="miter"/></v:shapetype>)"
    R"(<v:shape id="shape_0" type="#_x0000_t201" o:allowincell="f" )"
    R"(style="position:absolute;margin-left:1047.7pt;margin-top:186.75pt;width:162.55pt;height:28.45pt">)"
    R"(<v:textbox><div>确定</div></v:textbox><x:ClientData ObjectType="Button">)"
    R"(<x:Anchor>12, 0, 12, 0, 13, 108, 13, 19</x:Anchor><x:TextHAlign>Center</x:TextHAlign></x:ClientData></v:shape>)"
    R"(<v:shapetype id="_x0000_t201" coordsize="21600,21600" o:spt="201" path="m,l,21600l21600,21600l21600,xe">)"
    R"(<v:stroke joinstyle="miter"/></v:shapetype>)"
    R"(<v:shape id="shape_0" type="#_x0000_t201" o:allowincell="f" )"
    R"(style="position:absolute;margin-left:1291.6pt;margin-top:128.25pt;width:162.55pt;height:29.95pt">)"
    R"(<v:textbox><div>一键分析</div></v:textbox><x:ClientData ObjectType="Button">)"
    R"(<x:Anchor>15, 0, 9, 0, 16, 108, 10, 0</x:Anchor></x:ClientData></v:shape></xml>)";

std::string savedControl(int shapeId, int rel, std::string_view name, std::string_view from, std::string_view to) {
  return R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
         R"(<mc:Choice Requires="x14"><control shapeId=")" +
         std::to_string(shapeId) + R"(" r:id="rId)" + std::to_string(rel) + R"(" name=")" + std::string(name) +
         R"("><controlPr defaultSize="0" print="false" autoFill="0" autoPict="0">)"
         R"(<anchor moveWithCells="true" sizeWithCells="false"><from>)" +
         std::string(from) + "</from><to>" + std::string(to) +
         "</to></anchor></controlPr></control></mc:Choice></mc:AlternateContent>";
}

std::string corner(int col, int colOff, int row, int rowOff) {
  return "<xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>" + std::to_string(colOff) +
         "</xdr:colOff><xdr:row>" + std::to_string(row) + "</xdr:row><xdr:rowOff>" + std::to_string(rowOff) +
         "</xdr:rowOff>";
}

std::string savedShape(int id, std::string_view name, bool hidden) {
  return R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
         R"(<mc:Choice xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" Requires="a14">)"
         R"(<xdr:twoCellAnchor editAs="oneCell"><xdr:from>)" +
         corner(0, 0, 0, 0) + "</xdr:from><xdr:to>" + corner(0, 0, 0, 0) +
         R"(</xdr:to><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=")" + std::to_string(id) + R"(" name=")" + std::string(name) +
         R"(" hidden=")" + (hidden ? "1" : "0") +
         R"("/><xdr:cNvSpPr/></xdr:nvSpPr></xdr:sp><xdr:clientData/></xdr:twoCellAnchor></mc:Choice></mc:AlternateContent>)";
}

TEST_F(StandardObjects, ReadsTheButtonsOfAWorkbookLibreOfficeSaved) {
  auto parts = testing::partsOf(standardOnly());
  for (auto& [name, data] : parts) {
    if (name == "xl/drawings/vmlDrawing1.vml") data = kSavedVml;
    if (name == "xl/worksheets/sheet1.xml") {
      const std::size_t controls = data.find("<mc:AlternateContent");
      ASSERT_NE(controls, std::string::npos);
      data =
          data.substr(0, controls) +
          R"(<drawing r:id="rId1"/><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
          R"(<mc:Choice Requires="x14"><controls>)" +
          savedControl(1001, 3, "btnAddTestOK", corner(12, 0, 12, 0), corner(13, 1032480, 13, 181080)) +
          savedControl(1002, 4, "btnOneKey", corner(15, 0, 9, 0), corner(16, 1032480, 10, 0)) +
          "</controls></mc:Choice></mc:AlternateContent></worksheet>";
      data.replace(data.find("<legacyDrawing"), 0, "");
    }
    if (name == "xl/worksheets/_rels/sheet1.xml.rels")
      data.replace(data.find("<Relationship "), 0,
                   R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                   R"(relationships/drawing" Target="../drawings/drawing1.xml"/>)");
  }
  parts.emplace_back(
      "xl/drawings/drawing1.xml",
      R"(<?xml version="1.0" encoding="UTF-8"?><xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/)"
      R"(drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)" +
          savedShape(0, "Drop Down 12", false) + savedShape(1001, "btnAddTestOK", true) +
          savedShape(1002, "btnOneKey", false) + "</xdr:wsDr>");
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  const XlsxReport report = readXlsx(testing::zipOf(parts), copy, "班级.xlsx");
  // The shape left of the drop-down is all the file has of it.
  EXPECT_EQ(report.unsupported, (std::vector<std::string>{"工作表“设置”的图片或图形"}));
  Shapes& shapes = copy.Worksheets("设置").Shapes();
  ASSERT_EQ(shapes.Count(), 2);
  EXPECT_EQ(shapes(1).Name(), "btnAddTestOK");
  EXPECT_EQ(shapes(1).Caption(), "确定");
  EXPECT_FALSE(shapes(1).Visible());
  EXPECT_EQ(shapes(2).Name(), "btnOneKey");
  EXPECT_EQ(shapes(2).Caption(), "一键分析");
  EXPECT_TRUE(shapes(2).Visible());
  // Placed by the controls' anchors in EMU: after 14 columns of the default
  // width (8.43 characters, 64.01 pixels) and column C 20 characters wide;
  // to 1032480 EMU into the second column it spans.
  EXPECT_NEAR(shapes(2).Left(), 14 * 48.0075 + 108.75, kBoundsSlack);
  EXPECT_NEAR(shapes(2).Width(), 48.0075 + 1032480 / 12700.0, kBoundsSlack);
}

// A legacy drawing of the workbook's controls alone (a program that writes
// no x14 controls, or an older spreadsheet) is enough.
TEST_F(StandardObjects, TheLegacyDrawingAloneGivesTheControls) {
  auto parts = testing::partsOf(standardOnly());
  for (auto& [name, data] : parts)
    if (name.starts_with("xl/worksheets/sheet")) {
      const std::size_t controls = data.find("<mc:AlternateContent");
      if (controls != std::string::npos) data = data.substr(0, controls) + "</worksheet>";
    }
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(testing::zipOf(parts), copy, "班级.xlsx");
  // The legacy drawing places by whole pixels: within 0.75 points.
  for (const char* name : {"设置", "成长图"}) {
    SCOPED_TRACE(name);
    testing::expectSameShapes(book.Worksheets(name), copy.Worksheets(name), 0.75);
  }
}

// What cannot be read of the standard parts costs its objects, never the
// marks: a legacy drawing that is no XML, a chart part missing.
TEST_F(StandardObjects, DamagedPartsCostOnlyTheirObjects) {
  auto parts = testing::partsOf(standardOnly());
  std::erase_if(parts, [](const auto& part) { return part.first == "xl/charts/chart1.xml"; });
  for (auto& [name, data] : parts)
    if (name == "xl/drawings/vmlDrawing3.vml") data = "<xml><v:shape";
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  const XlsxReport report = readXlsx(testing::zipOf(parts), copy, "班级.xlsx");
  EXPECT_EQ(copy.Worksheets("试卷分").Range("C4").Value(), Variant(110.0));
  EXPECT_EQ(copy.Worksheets("设置").Shapes().Count(), 3);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_NE(report.notes.front().find("工作表“成长图”的图表或控件无法读取"), std::string::npos) << report.notes.front();
  // The controls' own anchors and property parts still give them.
  EXPECT_EQ(copy.Worksheets("成长图").Shapes().Count(), 2);
}

// The drawing parts know no "_xHHHH_": a text that looks like one comes
// back as written, and bytes that are not UTF-8 come back replaced.
TEST_F(StandardObjects, TextsOfTheDrawingPartsComeBackAsWritten) {
  growth.Shapes()("图表 2").Chart().ChartTitle().Text("成长_x0041_图");
  auto parts = testing::partsOf(standardOnly());
  for (auto& [name, data] : parts)
    if (name == "xl/drawings/vmlDrawing1.vml") data.replace(data.find("一键分析"), 3, "\xFF");
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(testing::zipOf(parts), copy, "班级.xlsx");
  EXPECT_EQ(copy.Worksheets("成长图").Shapes()("图表 2").Chart().ChartTitle().Text(), "成长_x0041_图");
  EXPECT_EQ(copy.Worksheets("设置").Shapes()("btnOneKey").Caption(), "\xEF\xBF\xBD键分析");
}

// Without its legacy drawing and its property part nothing says what a
// control is: it is left out, not guessed.
TEST_F(StandardObjects, AControlNothingDescribesIsLeftOut) {
  auto parts = testing::partsOf(standardOnly());
  std::erase_if(parts, [](const auto& part) {
    return part.first == "xl/drawings/vmlDrawing3.vml" || part.first == "xl/ctrlProps/ctrlProp4.xml";
  });
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(testing::zipOf(parts), copy, "班级.xlsx");
  Shapes& shapes = copy.Worksheets("成长图").Shapes();
  EXPECT_EQ(shapes.find("List Box 4"), nullptr);
  ASSERT_NE(shapes.find("Scroll Bar 1"), nullptr);
  EXPECT_EQ(shapes("Scroll Bar 1").Max(), 3);
}

// A chart of a kind the host does not draw from these parts is named, not
// turned into an empty line chart.
TEST_F(StandardObjects, AChartOfAnotherKindIsNamedAsNotRead) {
  auto parts = testing::partsOf(standardOnly());
  for (auto& [name, data] : parts)
    if (name == "xl/charts/chart1.xml")
      for (std::size_t at; (at = data.find("c:lineChart")) != std::string::npos;) data.replace(at, 11, "c:barChart");
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  const XlsxReport report = readXlsx(testing::zipOf(parts), copy, "班级.xlsx");
  EXPECT_EQ(report.unsupported, (std::vector<std::string>{"工作表“成长图”上折线图以外的图表“图表 2”"}));
  EXPECT_EQ(copy.Worksheets("成长图").Shapes().find("图表 2"), nullptr);
}

}  // namespace
}  // namespace tallowin::files
