#include "xlsx_test_support.h"

#include "engine/Value.h"

namespace tallowin::files::testing {
namespace {

std::string formulaText(const engine::Workbook& book, const engine::ExprPtr& tree, engine::CellPos at) {
  return tree ? book.printFormula(*tree, engine::Notation::A1, at) : std::string("<none>");
}

void expectSameCells(host::Worksheet& expected, host::Worksheet& actual) {
  const engine::Sheet& e = expected.engine();
  const engine::Sheet& a = actual.engine();
  EXPECT_EQ(e.store().size(), a.store().size());
  e.forEachCell(
      engine::Area{1, 1, engine::kMaxRows, engine::kMaxCols}, [&](engine::CellPos pos, const engine::Cell& cell) {
        SCOPED_TRACE(engine::formatA1(engine::Area::cell(pos), false));
        const engine::Cell* other = a.store().find(pos);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(formulaText(e.workbook(), cell.formula, pos), formulaText(a.workbook(), other->formula, pos));
        if (!cell.formula) {
          EXPECT_EQ(engine::describe(cell.value), engine::describe(other->value));
        }
        EXPECT_EQ(engine::describe(e.value(pos)), engine::describe(a.value(pos)));
        EXPECT_TRUE(e.workbook().styles().get(cell.style) == a.workbook().styles().get(other->style));
      });
  ASSERT_EQ(e.rowInfo().size(), a.rowInfo().size());
  for (const auto& [row, info] : e.rowInfo()) {
    SCOPED_TRACE("row " + std::to_string(row));
    const auto it = a.rowInfo().find(row);
    ASSERT_NE(it, a.rowInfo().end());
    EXPECT_EQ(info.height, it->second.height);
    EXPECT_EQ(info.hidden, it->second.hidden);
    EXPECT_TRUE(e.workbook().styles().get(info.style) == a.workbook().styles().get(it->second.style));
  }
  ASSERT_EQ(e.columnInfo().size(), a.columnInfo().size());
  for (const auto& [col, info] : e.columnInfo()) {
    SCOPED_TRACE("column " + std::to_string(col));
    const auto it = a.columnInfo().find(col);
    ASSERT_NE(it, a.columnInfo().end());
    EXPECT_EQ(info.width, it->second.width);
    EXPECT_EQ(info.hidden, it->second.hidden);
    EXPECT_TRUE(e.workbook().styles().get(info.style) == a.workbook().styles().get(it->second.style));
  }
}

void expectSameView(const host::SheetView& e, const host::SheetView& a) {
  EXPECT_EQ(e.selection, a.selection);
  EXPECT_EQ(e.activeCell, a.activeCell);
  EXPECT_EQ(e.selectedShape, a.selectedShape);
  EXPECT_EQ(e.frozenAt, a.frozenAt);
  EXPECT_EQ(e.scrollTopLeft, a.scrollTopLeft);
}

void expectSameValidations(host::Worksheet& expected, host::Worksheet& actual) {
  const auto& e = expected.validations().rules();
  const auto& a = actual.validations().rules();
  ASSERT_EQ(e.size(), a.size());
  const engine::Workbook& eb = expected.Parent().engine();
  const engine::Workbook& ab = actual.Parent().engine();
  for (std::size_t i = 0; i < e.size(); ++i) {
    SCOPED_TRACE("rule " + std::to_string(i));
    EXPECT_EQ(e[i].areas, a[i].areas);
    EXPECT_EQ(e[i].anchor, a[i].anchor);
    EXPECT_EQ(e[i].type, a[i].type);
    EXPECT_EQ(e[i].alertStyle, a[i].alertStyle);
    EXPECT_EQ(e[i].op, a[i].op);
    for (auto formula : {&host::ValidationRule::formula1, &host::ValidationRule::formula2}) {
      EXPECT_EQ((e[i].*formula).text, (a[i].*formula).text);
      EXPECT_EQ(formulaText(eb, (e[i].*formula).tree, e[i].anchor), formulaText(ab, (a[i].*formula).tree, a[i].anchor));
    }
    EXPECT_EQ(e[i].ignoreBlank, a[i].ignoreBlank);
    EXPECT_EQ(e[i].showInput, a[i].showInput);
    EXPECT_EQ(e[i].showError, a[i].showError);
    EXPECT_EQ(e[i].errorTitle, a[i].errorTitle);
    EXPECT_EQ(e[i].errorMessage, a[i].errorMessage);
    EXPECT_EQ(e[i].inputTitle, a[i].inputTitle);
    EXPECT_EQ(e[i].inputMessage, a[i].inputMessage);
    EXPECT_EQ(e[i].imeMode, a[i].imeMode);
  }
}

void expectSameAxis(host::Chart& e, host::Chart& a, host::XlAxisType type) {
  SCOPED_TRACE("axis " + std::to_string(static_cast<int>(type)));
  host::Axis& x = e.Axes(type);
  host::Axis& y = a.Axes(type);
  if (type == host::xlValue || e.ChartType() == host::xlXYScatter) {
    EXPECT_EQ(x.MinimumScale(), y.MinimumScale());
    EXPECT_EQ(x.MinimumScaleIsAuto(), y.MinimumScaleIsAuto());
    EXPECT_EQ(x.MaximumScale(), y.MaximumScale());
    EXPECT_EQ(x.MaximumScaleIsAuto(), y.MaximumScaleIsAuto());
    EXPECT_EQ(x.MinorUnit(), y.MinorUnit());
    EXPECT_EQ(x.MinorUnitIsAuto(), y.MinorUnitIsAuto());
    EXPECT_EQ(x.MajorUnit(), y.MajorUnit());
    EXPECT_EQ(x.MajorUnitIsAuto(), y.MajorUnitIsAuto());
    EXPECT_EQ(x.ScaleType(), y.ScaleType());
    EXPECT_EQ(x.DisplayUnit(), y.DisplayUnit());
  }
  EXPECT_EQ(x.Crosses(), y.Crosses());
  EXPECT_EQ(x.CrossesAt(), y.CrossesAt());
  EXPECT_EQ(x.ReversePlotOrder(), y.ReversePlotOrder());
}

}  // namespace

void expectSameShapes(host::Worksheet& expected, host::Worksheet& actual, double boundsSlack) {
  host::Shapes& e = expected.Shapes();
  host::Shapes& a = actual.Shapes();
  ASSERT_EQ(e.Count(), a.Count());
  for (int i = 1; i <= e.Count(); ++i) {
    host::Shape& x = e(i);
    host::Shape& y = a(i);
    SCOPED_TRACE(x.Name());
    EXPECT_EQ(x.Name(), y.Name());
    ASSERT_EQ(x.kind(), y.kind());
    EXPECT_NEAR(x.Left(), y.Left(), boundsSlack);
    EXPECT_NEAR(x.Top(), y.Top(), boundsSlack);
    EXPECT_NEAR(x.Width(), y.Width(), boundsSlack);
    EXPECT_NEAR(x.Height(), y.Height(), boundsSlack);
    EXPECT_EQ(x.Visible(), y.Visible());
    EXPECT_EQ(x.PrintObject(), y.PrintObject());
    switch (x.kind()) {
      case host::ShapeKind::CommandButton: EXPECT_EQ(x.Caption(), y.Caption()); break;
      case host::ShapeKind::DropDown:
      case host::ShapeKind::ListBox:
        EXPECT_EQ(x.ListFillRange(), y.ListFillRange());
        EXPECT_EQ(x.LinkedCell(), y.LinkedCell());
        EXPECT_EQ(x.Value(), y.Value());
        EXPECT_EQ(x.List(), y.List());
        EXPECT_EQ(x.Display3DShading(), y.Display3DShading());
        if (x.kind() == host::ShapeKind::DropDown) {
          EXPECT_EQ(x.DropDownLines(), y.DropDownLines());
        }
        if (x.kind() == host::ShapeKind::ListBox) {
          EXPECT_EQ(x.MultiSelect(), y.MultiSelect());
        }
        break;
      case host::ShapeKind::ScrollBar:
        EXPECT_EQ(x.LinkedCell(), y.LinkedCell());
        EXPECT_EQ(x.Value(), y.Value());
        EXPECT_EQ(x.Min(), y.Min());
        EXPECT_EQ(x.Max(), y.Max());
        EXPECT_EQ(x.SmallChange(), y.SmallChange());
        EXPECT_EQ(x.LargeChange(), y.LargeChange());
        EXPECT_EQ(x.Display3DShading(), y.Display3DShading());
        break;
      case host::ShapeKind::Chart: {
        host::Chart& c = x.Chart();
        host::Chart& d = y.Chart();
        EXPECT_EQ(c.ChartType(), d.ChartType());
        ASSERT_EQ(c.HasTitle(), d.HasTitle());
        if (c.HasTitle()) {
          EXPECT_EQ(c.ChartTitle().Text(), d.ChartTitle().Text());
        }
        ASSERT_EQ(c.SeriesCollection().Count(), d.SeriesCollection().Count());
        for (int s = 1; s <= c.SeriesCollection().Count(); ++s) {
          EXPECT_EQ(c.SeriesCollection(s).Name(), d.SeriesCollection(s).Name());
          EXPECT_EQ(c.SeriesCollection(s).Values(), d.SeriesCollection(s).Values());
          EXPECT_EQ(c.SeriesCollection(s).XValues(), d.SeriesCollection(s).XValues());
          EXPECT_EQ(c.SeriesCollection(s).evaluatedValues(), d.SeriesCollection(s).evaluatedValues());
        }
        expectSameAxis(c, d, host::xlCategory);
        expectSameAxis(c, d, host::xlValue);
        break;
      }
    }
  }
}

void expectSameWorkbook(host::Workbook& expected, host::Workbook& actual) {
  const engine::Workbook& e = expected.engine();
  const engine::Workbook& a = actual.engine();
  ASSERT_EQ(e.sheetCount(), a.sheetCount());
  EXPECT_EQ(e.indexOf(expected.activeSheet().engine()), a.indexOf(actual.activeSheet().engine()));

  ASSERT_EQ(e.names().size(), a.names().size());
  for (std::size_t i = 0; i < e.names().size(); ++i) {
    const engine::DefinedName& x = e.names()[i];
    const engine::DefinedName& y = a.names()[i];
    SCOPED_TRACE("name " + x.name);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(e.nameFormulaText(x, engine::Notation::A1), a.nameFormulaText(y, engine::Notation::A1));
    const engine::Sheet* xs = e.sheetById(x.sheet);
    const engine::Sheet* ys = a.sheetById(y.sheet);
    EXPECT_EQ(xs ? xs->name() : "", ys ? ys->name() : "");
  }

  for (std::size_t i = 0; i < e.sheetCount(); ++i) {
    host::Worksheet& x = expected.sheetFor(e.sheet(i));
    host::Worksheet& y = actual.sheetFor(a.sheet(i));
    SCOPED_TRACE("sheet " + x.Name());
    EXPECT_EQ(x.Name(), y.Name());
    expectSameCells(x, y);
    expectSameView(x.view(), y.view());
    EXPECT_TRUE(x.protection() == y.protection());
    expectSameValidations(x, y);
    EXPECT_TRUE(x.PageSetup().values() == y.PageSetup().values());
    expectSameShapes(x, y);
  }
}

}  // namespace tallowin::files::testing
