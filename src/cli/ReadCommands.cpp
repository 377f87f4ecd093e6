// The subcommands that only read: get, inspect, menu.
#include <ostream>

#include "cli/CellArgument.h"
#include "cli/Cli.h"
#include "cli/ReportTree.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"
#include "cli/ValueText.h"
#include "engine/Address.h"
#include "engine/FunctionUse.h"
#include "workbook/ClassWorkbook.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

using host::Variant;

std::vector<std::vector<Variant>> formulaRows(const host::Range& range) {
  std::vector<std::vector<Variant>> rows;
  const engine::Area& a = range.area();
  for (std::int32_t r = a.top; r <= a.bottom; ++r) {
    auto& row = rows.emplace_back();
    for (std::int32_t c = a.left; c <= a.right; ++c) {
      const host::Range cell = range.Worksheet().Cells(r, c);
      row.push_back(cell.HasFormula() ? Variant(cell.Formula()) : cell.Value());
    }
  }
  return rows;
}

// A used range bounded so that a whole-column request stays printable.
host::Range bounded(const host::Range& range) {
  const engine::Area& a = range.area();
  if (a.cellCount() <= 1'000'000) return range;
  const engine::Area used = range.Worksheet().UsedRange().area();
  const auto clipped = engine::intersect(a, used);
  if (!clipped) return range.Worksheet().Cells(a.top, a.left);
  return host::Range(range.Worksheet(), *clipped);
}

ReportNode protectionNode(const host::Worksheet& sheet) {
  const host::SheetProtection& p = sheet.protection();
  ReportNode node = ReportNode::object();
  node.add("保护", Variant(p.isProtected()));
  if (!p.isProtected()) return node;
  node.add("有密码", Variant(!p.password.empty()));
  const std::pair<const char*, bool> options[] = {
      {"Contents", p.contents},
      {"DrawingObjects", p.drawingObjects},
      {"Scenarios", p.scenarios},
      {"AllowFormattingCells", p.allowFormattingCells},
      {"AllowFormattingColumns", p.allowFormattingColumns},
      {"AllowFormattingRows", p.allowFormattingRows},
      {"AllowInsertingColumns", p.allowInsertingColumns},
      {"AllowInsertingRows", p.allowInsertingRows},
      {"AllowDeletingColumns", p.allowDeletingColumns},
      {"AllowDeletingRows", p.allowDeletingRows},
      {"AllowSorting", p.allowSorting},
  };
  for (const auto& [name, on] : options) node.add(name, Variant(on));
  return node;
}

ReportNode validationsNode(host::Worksheet& sheet) {
  ReportNode list = ReportNode::list();
  for (const host::ValidationRule& rule : sheet.validations().rules()) {
    ReportNode& node = list.push(ReportNode::object());
    node.add("区域", Variant(engine::formatAddress(rule.areas, false)));
    node.add("Type", Variant(static_cast<double>(rule.type)));
    node.add("AlertStyle", Variant(static_cast<double>(rule.alertStyle)));
    node.add("Operator", Variant(static_cast<double>(rule.op)));
    node.add("Formula1", Variant(sheet.validations().formulaText(rule.formula1, rule.anchor)));
    node.add("Formula2", Variant(sheet.validations().formulaText(rule.formula2, rule.anchor)));
    node.add("IgnoreBlank", Variant(rule.ignoreBlank));
    node.add("ShowError", Variant(rule.showError));
    node.add("ErrorTitle", Variant(rule.errorTitle));
    node.add("ErrorMessage", Variant(rule.errorMessage));
    node.add("IMEMode", Variant(static_cast<double>(rule.imeMode)));
  }
  return list;
}

ReportNode pageSetupNode(host::Worksheet& sheet) {
  host::PageSetup& setup = sheet.PageSetup();
  ReportNode node = ReportNode::object();
  node.add("PrintTitleRows", Variant(setup.PrintTitleRows()));
  node.add("PrintTitleColumns", Variant(setup.PrintTitleColumns()));
  node.add("PrintArea", Variant(setup.PrintArea()));
  node.add("Orientation", Variant(static_cast<double>(setup.Orientation())));
  node.add("PaperSize", Variant(static_cast<double>(setup.PaperSize())));
  node.add("Zoom", setup.Zoom());
  node.add("LeftFooter", Variant(setup.LeftFooter()));
  node.add("RightFooter", Variant(setup.RightFooter()));
  node.add("CenterHorizontally", Variant(setup.CenterHorizontally()));
  return node;
}

ReportNode shapesNode(host::Worksheet& sheet) {
  ReportNode list = ReportNode::list();
  host::Shapes& shapes = sheet.Shapes();
  for (int i = 1; i <= shapes.Count(); ++i) {
    host::Shape& shape = shapes(i);
    ReportNode& node = list.push(ReportNode::object());
    node.add("名称", Variant(shape.Name()));
    node.add("Visible", Variant(shape.Visible()));
    switch (shape.kind()) {
      case host::ShapeKind::CommandButton: node.add("Caption", Variant(shape.Caption())); break;
      case host::ShapeKind::DropDown:
      case host::ShapeKind::ListBox:
        node.add("ListFillRange", Variant(shape.ListFillRange()));
        node.add("LinkedCell", Variant(shape.LinkedCell()));
        node.add("Value", Variant(static_cast<double>(shape.Value())));
        break;
      case host::ShapeKind::ScrollBar:
        node.add("Min", Variant(static_cast<double>(shape.Min())));
        node.add("Max", Variant(static_cast<double>(shape.Max())));
        node.add("LinkedCell", Variant(shape.LinkedCell()));
        node.add("Value", Variant(static_cast<double>(shape.Value())));
        break;
      case host::ShapeKind::Chart: {
        host::Chart& chart = dynamic_cast<host::ChartObject&>(shape).Chart();
        ReportNode& series = node.add("系列", ReportNode::list());
        for (int s = 1; s <= chart.SeriesCollection().Count(); ++s) {
          ReportNode& one = series.push(ReportNode::object());
          one.add("Values", Variant(chart.SeriesCollection(s).Values()));
          one.add("XValues", Variant(chart.SeriesCollection(s).XValues()));
        }
        host::Axis& axis = chart.Axes(host::xlValue);
        ReportNode& value = node.add("数值轴", ReportNode::object());
        value.add("MinimumScale", axis.MinimumScaleIsAuto() ? Variant("自动") : Variant(axis.MinimumScale()));
        value.add("MaximumScale", axis.MaximumScaleIsAuto() ? Variant("自动") : Variant(axis.MaximumScale()));
        value.add("MajorUnit", axis.MajorUnitIsAuto() ? Variant("自动") : Variant(axis.MajorUnit()));
        break;
      }
    }
  }
  return list;
}

ReportNode hiddenRowsNode(const host::Worksheet& sheet) {
  ReportNode list = ReportNode::list();
  std::int32_t first = 0, last = 0;
  auto flush = [&] {
    if (first)
      list.push(ReportNode::of(
          Variant(first == last ? std::to_string(first) : std::to_string(first) + ":" + std::to_string(last))));
  };
  for (const auto& [row, info] : sheet.engine().rowInfo()) {
    if (!info.hidden) continue;
    if (first && row == last + 1) {
      last = row;
      continue;
    }
    flush();
    first = last = row;
  }
  flush();
  return list;
}

ReportNode sheetNode(host::Worksheet& sheet) {
  ReportNode node = ReportNode::object();
  node.add("工作表", Variant(sheet.Name()));
  node.add("保护", protectionNode(sheet));
  const host::SheetView& view = sheet.view();
  node.add("选定区域", Variant(engine::formatAddress(view.selection, false)));
  node.add("活动单元格", Variant(engine::formatA1(engine::Area::cell(view.activeCell), false)));
  node.add("冻结窗格",
           view.frozenAt ? Variant(engine::formatA1(engine::Area::cell(*view.frozenAt), false)) : Variant("无"));
  node.add("隐藏的行", hiddenRowsNode(sheet));
  node.add("数据有效性", validationsNode(sheet));
  node.add("页面设置", pageSetupNode(sheet));
  node.add("控件和图表", shapesNode(sheet));
  return node;
}

}  // namespace

int runGet(const Arguments& args, Io& io) {
  if (args.positional.size() < 2) throw UsageError("需要一个文件名和至少一个 工作表!区域");
  std::vector<CellArgument> ranges;
  for (std::size_t i = 1; i < args.positional.size(); ++i) ranges.push_back(parseCellArgument(args.positional[i]));
  Session session(SessionOptions{}, io.out, io.in);
  host::Workbook& book = session.openToRead(args.positional[0]);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const host::Range range = bounded(resolve(book, ranges[i]));
    const auto rows = args.has("--formulas") ? formulaRows(range) : range.Values();
    if (args.has("--json"))
      io.out << jsonRows(rows) << "\n";
    else
      io.out << (i ? "\n" : "") << tableRows(rows);
  }
  return kDone;
}

int runInspect(const Arguments& args, Io& io) {
  if (args.positional.empty() || args.positional.size() > 2) throw UsageError("需要一个文件名，可再加一个工作表名");
  Session session(SessionOptions{}, io.out, io.in);
  host::Workbook& book = session.openToRead(args.positional[0]);
  ReportNode report = ReportNode::object();
  ReportNode& sheets = report.add("工作表", ReportNode::list());
  if (args.positional.size() == 2) {
    sheets.push(sheetNode(namedSheet(book, args.positional[1])));
  } else {
    for (int i = 1; i <= book.Worksheets().Count(); ++i) sheets.push(sheetNode(book.Worksheets(i)));
  }
  ReportNode& names = report.add("名称", ReportNode::list());
  for (const engine::DefinedName& name : book.engine().names()) {
    ReportNode& one = names.push(ReportNode::object());
    one.add("名称", Variant(name.name));
    if (const engine::Sheet* scope = book.engine().sheetById(name.scope)) one.add("工作表", Variant(scope->name()));
    one.add("RefersToR1C1", Variant(book.engine().nameFormulaText(name, engine::Notation::R1C1)));
  }
  // What a workbook made elsewhere uses that is computed here as #NAME?,
  // or shows the value its file stored until what it reads changes.
  ReportNode& lacking = report.add("本程序不支持的函数", ReportNode::list());
  for (const std::string& function : engine::functionsLacking(book.engine()))
    lacking.push(ReportNode::of(Variant(function)));
  report.add("活动工作表", Variant(book.activeSheet().Name()));
  io.out << (args.has("--json") ? report.json() + "\n" : report.text());
  return kDone;
}

int runMenu(const Arguments& args, Io& io) {
  if (!args.positional.empty()) throw UsageError("menu 不带文件名");
  SessionOptions options;
  options.hostVersion = args.last("--host-version");
  Session session(options, io.out, io.in);
  host::Workbook& book = session.create("菜单.xlsx");
  workbook::installMacros(book);
  workbook::runOpeningMacro(book);
  host::CommandBarControl root = session.app().CommandBars()(1).Controls()("Tallowin(&B)");
  ReportNode tree = ReportNode::list();
  std::vector<ReportNode*> parents{&tree};
  ReportNode rootNode = ReportNode::object();
  rootNode.add("Caption", Variant(root.Caption()));
  rootNode.add("子菜单", ReportNode::list());
  ReportNode& top = tree.push(std::move(rootNode));
  std::vector<ReportNode*> levels{&top.members.back().node};
  for (const host::MenuEntry& entry : root.Controls().tree()) {
    levels.resize(static_cast<std::size_t>(entry.depth) + 1);
    ReportNode node = ReportNode::object();
    node.add("Caption", Variant(entry.caption));
    if (!entry.onAction.empty()) node.add("OnAction", Variant(entry.onAction));
    if (entry.faceId) node.add("FaceId", Variant(static_cast<double>(entry.faceId)));
    if (entry.beginGroup) node.add("BeginGroup", Variant(true));
    if (entry.type == host::msoControlPopup) node.add("子菜单", ReportNode::list());
    ReportNode& added = levels.back()->push(std::move(node));
    if (entry.type == host::msoControlPopup) levels.push_back(&added.members.back().node);
  }
  if (args.has("--json")) {
    io.out << tree.json() << "\n";
    return kDone;
  }
  // The indented list a person reads: one entry per line.
  std::function<void(const ReportNode&, int)> print = [&](const ReportNode& list, int depth) {
    for (const ReportNode& item : list.items) {
      std::string line(static_cast<std::size_t>(depth) * 2, ' ');
      for (const auto& [name, value] : item.members) {
        if (name == "子菜单") continue;
        line += name == "Caption" ? tableText(value.value) : "  " + name + "=" + tableText(value.value);
      }
      io.out << line << "\n";
      for (const auto& [name, value] : item.members)
        if (name == "子菜单") print(value, depth + 1);
    }
  };
  print(tree, 0);
  return kDone;
}

}  // namespace tallowin::cli
