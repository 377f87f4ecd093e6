// readXlsx: the parts of a package into a host workbook, in the order that
// lets each piece find what it refers to: the sheets first (formulas name
// them), then names, formats and strings, then each sheet's contents, then
// shapes (their ranges name cells and sheets), the views, and protection
// last (a protected sheet refuses shapes and validations).
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "engine/Cycles.h"
#include "engine/Error.h"
#include "files/xlsx/Fail.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/HostPart.h"
#include "files/xlsx/Package.h"
#include "files/xlsx/PageSetupXml.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/ProtectionXml.h"
#include "files/xlsx/ReadLimits.h"
#include "files/xlsx/RefText.h"
#include "files/xlsx/Relationships.h"
#include "files/xlsx/Report.h"
#include "files/xlsx/SharedStrings.h"
#include "files/xlsx/SheetViewXml.h"
#include "files/xlsx/SheetXml.h"
#include "files/xlsx/StandardObjects.h"
#include "files/xlsx/StylesXml.h"
#include "files/xlsx/ValidationXml.h"
#include "files/xlsx/WorkbookXml.h"
#include "files/xlsx/Xlsx.h"
#include "host/Error.h"

namespace tallowin::files {
namespace {

using namespace xlsx;

// Relationships of the workbook to parts the host does not model, with what
// they hold for the teacher.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kUnmodelledWorkbookParts = {{
    {"/vbaProject", "宏（VBA 工程）"},
    {"/externalLink", "指向其他工作簿的外部链接"},
    {"/pivotCacheDefinition", "数据透视表"},
    {"/connections", "外部数据连接"},
    {"/customXml", "自定义 XML 数据"},
    {"/slicerCache", "切片器"},
    {"/timelineCache", "日程表"},
    {"/queryTable", "外部数据查询"},
}};
// And of a worksheet.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kUnmodelledSheetParts = {{
    {"/comments", "批注"},
    {"/threadedComment", "批注"},
    {"/pivotTable", "数据透视表"},
    {"/slicer", "切片器"},
}};

struct SheetSlot {
  host::Worksheet* sheet = nullptr;  // null for a chart sheet or another kind the host lacks
  std::string part;
  std::optional<host::SheetProtection> protection;  // put on the sheet last
  SheetObjectReferences objects;                    // read when our own part is absent
};

class Reader {
 public:
  Reader(std::string_view bytes, host::Workbook& into, std::string_view name, const XlsxLimits& limits)
      : name_(name), book_(into), limits_(limits), package_(bytes, std::string(name), limits_) {}

  XlsxReport read() {
    const std::string workbookPart = findWorkbookPart();
    const XmlPart workbookXml(package_.read(workbookPart), name_, workbookPart);
    if (!isNamed(workbookXml.root(), "workbook")) failRead(name_, "部件 " + workbookPart + " 不是工作簿");
    const WorkbookContents contents = readWorkbookPart(workbookXml.root(), name_, limits_);
    const std::vector<Relationship> relationships = readRelationships(package_, workbookPart);

    readOtherParts(relationships);
    if (contents.date1904) book_.engine().setDateSystem(engine::DateSystem::From1904);
    createSheets(contents, relationships);
    readStylesAndStrings(relationships);
    const std::vector<PrintNames> printNames = defineNames(contents);

    CellSources sources{styleIds_, strings_};
    std::vector<std::pair<engine::SheetId, engine::Area>> kept;
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].sheet) readSheet(i, printNames[i], sources, kept);
    // Only formulas take part in a cycle: without any, the search over
    // every cell is spared.
    if (sources.formulasRead > 0) keepCycles(kept);
    for (const auto& [sheet, cells] : kept) book_.engine().keptResults().keep(book_.engine(), sheet, cells);
    book_.engine().contentChanged();
    std::size_t shapesRead = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].sheet) {
        SheetReadContext context = contextFor(i, report_);
        readShapes(context.extras, *slots_[i].sheet, report_, shapesRead, limits_.maxShapes);
        // Our own part says everything of the objects; without it (a file
        // another program saved) the standard parts say what they can.
        if (!hostPart_.present())
          readStandardObjects(package_, slots_[i].part, slots_[i].objects, *slots_[i].sheet, report_, shapesRead,
                              limits_.maxShapes);
        readSelectedShape(context);
      }
    activate(contents.activeTab);
    for (const SheetSlot& slot : slots_)
      if (slot.sheet && slot.protection) slot.sheet->setProtection(*slot.protection);
    return report_.finish();
  }

 private:
  // The context of sheet i, reporting to `report` (the read's own unless a
  // sheet read side by side has one of its own).
  SheetReadContext contextFor(std::size_t i, Report& report) {
    return SheetReadContext{name_, book_, *slots_[i].sheet, i, limits_, report, hostPart_.sheet(i)};
  }

  // The workbook part, through the package's relationships.
  std::string findWorkbookPart() {
    std::string part;
    for (const Relationship& relationship : readRelationships(package_, ""))
      if (!relationship.external && typeEndsWith(relationship.type, names::kOfficeDocumentSuffix))
        part = relationship.target;
    if (part.empty()) part = std::string(names::kWorkbookPart);
    if (part.ends_with(".bin")) failRead(name_, "这是 .xlsb 二进制工作簿，请另存为 .xlsx 后再打开");
    if (!package_.has(part)) failRead(name_, "缺少工作簿部件 " + part + "，这不是一个完整的 .xlsx 工作簿");
    return part;
  }

  void readOtherParts(const std::vector<Relationship>& relationships) {
    for (const Relationship& relationship : relationships) {
      if (relationship.type == names::kObjectsRel && !relationship.external && package_.has(relationship.target))
        hostPart_ = HostPart(package_.read(relationship.target), name_, relationship.target, report_);
      for (const auto& [suffix, what] : kUnmodelledWorkbookParts)
        if (typeEndsWith(relationship.type, suffix)) report_.unsupported("工作簿中的" + std::string(what));
    }
  }

  const Relationship* relationshipById(const std::vector<Relationship>& relationships, std::string_view id) const {
    for (const Relationship& relationship : relationships)
      if (relationship.id == id) return &relationship;
    return nullptr;
  }

  void createSheets(const WorkbookContents& contents, const std::vector<Relationship>& relationships) {
    for (const WorkbookSheet& entry : contents.sheets) {
      const Relationship* relationship = relationshipById(relationships, entry.relationshipId);
      if (!relationship || relationship->external)
        failRead(name_, "找不到工作表“" + entry.name + "”的部件（关系 " + entry.relationshipId + "）");
      SheetSlot slot;
      slot.part = relationship->target;
      if (!typeEndsWith(relationship->type, names::kWorksheetSuffix)) {
        report_.unsupported("“" + entry.name + "”（图表工作表或对话框工作表）");
        slots_.push_back(std::move(slot));
        continue;
      }
      if (const auto problem = engine::Workbook::sheetNameProblem(entry.name))
        failRead(name_, "工作表名称“" + entry.name + "”无效：" + *problem);
      if (book_.engine().findSheet(entry.name)) failRead(name_, "有两张工作表都叫“" + entry.name + "”");
      slot.sheet = &book_.addSheet(entry.name);
      if (entry.hidden) report_.unsupported("工作表“" + entry.name + "”的隐藏状态（按显示的工作表读入）");
      slots_.push_back(std::move(slot));
    }
    if (book_.engine().sheetCount() == 0) failRead(name_, "工作簿中没有工作表");
  }

  void readStylesAndStrings(const std::vector<Relationship>& relationships) {
    std::vector<engine::CellFormat> formats;
    for (const Relationship& relationship : relationships) {
      if (relationship.external || !package_.has(relationship.target)) continue;
      if (typeEndsWith(relationship.type, names::kStylesSuffix)) {
        const XmlPart xml(package_.read(relationship.target), name_, relationship.target);
        formats = readStyles(xml.root(), name_, limits_.maxStyles, report_);
      } else if (typeEndsWith(relationship.type, names::kSharedStringsSuffix)) {
        const XmlPart xml(package_.read(relationship.target), name_, relationship.target);
        strings_ = readSharedStrings(xml.root(), name_, limits_.maxSharedStrings);
      }
    }
    hostPart_.applyFormats(formats);
    // The file's first format is what a cell shows without one: the
    // workbook's default format.
    engine::StyleTable& table = book_.engine().styles();
    for (std::size_t i = 0; i < formats.size(); ++i)
      styleIds_.push_back(i == 0 ? engine::kDefaultStyle : table.intern(formats[i]));
  }

  std::vector<PrintNames> defineNames(const WorkbookContents& contents) {
    std::vector<PrintNames> printNames(slots_.size());
    engine::Workbook& engine = book_.engine();
    for (const WorkbookName& name : contents.names) {
      const bool local =
          name.localSheet && *name.localSheet >= 0 && static_cast<std::size_t>(*name.localSheet) < slots_.size();
      if (name.name == kPrintAreaName || name.name == kPrintTitlesName) {
        if (!local) continue;
        const auto areas = parsePrintAreas(name.formula, limits_.maxAreasPerList);
        if (!areas) {
          report_.note("打印区域或打印标题“" + name.formula + "”无法读取，没有读入");
          continue;
        }
        PrintNames& names = printNames[static_cast<std::size_t>(*name.localSheet)];
        (name.name == kPrintAreaName ? names.area : names.titles) = *areas;
        continue;
      }
      if (name.name.starts_with("_xlnm.")) {
        report_.unsupported("名称“" + name.name + "”（" +
                            (name.name == "_xlnm._FilterDatabase" ? std::string("自动筛选") : std::string("内部名称")) +
                            "）");
        continue;
      }
      // A sheet's own name; one of a sheet the host lacks (a chart sheet)
      // is read as the workbook's, unless the workbook has one already.
      engine::SheetId scope = engine::kNoSheet;
      if (local && slots_[static_cast<std::size_t>(*name.localSheet)].sheet)
        scope = slots_[static_cast<std::size_t>(*name.localSheet)].sheet->engine().id();
      if (name.localSheet && scope == engine::kNoSheet) {
        if (engine.findName(name.name)) {
          report_.unsupported("工作表级的名称“" + name.name + "”（它的工作表没有读入）");
          continue;
        }
        report_.note("工作表级的名称“" + name.name + "”按工作簿级名称读入");
      }
      engine::SheetId home = scope;
      if (const auto index = hostPart_.nameSheet(name.name);
          scope == engine::kNoSheet && index && *index < slots_.size() && slots_[*index].sheet)
        home = slots_[*index].sheet->engine().id();
      try {
        engine.defineName(name.name, formulaFromFile(name.formula), engine::Notation::A1, home, {1, 1}, scope);
      } catch (const engine::EngineError& error) {
        report_.note("名称“" + name.name + "”无法读取，没有读入：" + error.what());
      }
    }
    return printNames;
  }

  // One sheet, in tab order: its cells, then what else its part holds. The
  // parsed part is let go once read. Sheets are read one after another: on
  // the largest class reading them side by side saved nothing, and cost a
  // small workbook's command more in starting threads than the reading took.
  // The cells whose stored results are to be kept are added to `kept`, to be
  // kept once every sheet is read.
  void readSheet(std::size_t index, const PrintNames& printNames, CellSources& sources,
                 std::vector<std::pair<engine::SheetId, engine::Area>>& kept) {
    SheetSlot& slot = slots_[index];
    if (!package_.has(slot.part)) {
      // As LibreOffice does: the sheet the workbook lists is kept, empty.
      report_.note("工作表“" + slot.sheet->Name() + "”的部件 " + slot.part + " 不在文件中，按空工作表读入");
      return;
    }
    const std::unique_ptr<XmlPart> xml = XmlPart::worksheet(package_.read(slot.part), name_, slot.part);
    const pugi::xml_node worksheet = xml->root();
    if (!isNamed(worksheet, "worksheet")) failRead(name_, "部件 " + slot.part + " 不是工作表");
    SheetReadContext context = contextFor(index, report_);
    for (const engine::Area& cells : readWorksheetContents(*xml, context, sources))
      kept.emplace_back(slot.sheet->engine().id(), cells);
    readSheetViews(worksheet, context);
    readDataValidations(worksheet, context);
    readPageSetup(worksheet, printNames, context);
    slot.protection = readSheetProtection(worksheet, context);
    slot.objects = readSheetObjectReferences(worksheet);
    for (const Relationship& relationship : readRelationships(package_, slot.part))
      for (const auto& [suffix, what] : kUnmodelledSheetParts)
        if (typeEndsWith(relationship.type, suffix))
          report_.unsupported(context.sheetLabel() + "的" + std::string(what));
  }

  // Formulas in circular references show the values their file stored, as
  // the spreadsheet leaves them with iteration off, and the teacher is told
  // once. One without a stored value is computed, and shows the engine's
  // #REF! for a cycle.
  void keepCycles(std::vector<std::pair<engine::SheetId, engine::Area>>& kept) {
    const std::vector<engine::CellAt> cycles = engine::cellsInCycles(book_.engine());
    if (cycles.empty()) return;
    std::set<std::tuple<engine::SheetId, std::int32_t, std::int32_t>> alreadyKept;
    for (const auto& [sheet, cells] : kept) alreadyKept.emplace(sheet, cells.top, cells.left);
    for (const engine::CellAt& at : cycles) {
      const engine::Sheet* sheet = book_.engine().sheetById(at.sheet);
      const engine::Cell* cell = sheet->store().find(at.pos);
      if (!cell || cell->value.isEmpty() || alreadyKept.contains({at.sheet, at.pos.row, at.pos.col})) continue;
      kept.emplace_back(at.sheet, engine::Area::cell(at.pos));
    }
    const engine::Sheet& first = *book_.engine().sheetById(cycles.front().sheet);
    std::string where = "工作表“" + first.name() + "”的 " + cellRef(cycles.front().pos);
    if (cycles.size() > 1) where += " 等 " + std::to_string(cycles.size()) + " 个单元格";
    report_.note("工作簿中有循环引用（" + where + "），这些单元格显示文件中保存的值");
  }

  void activate(std::int64_t activeTab) {
    host::Worksheet* active = nullptr;
    if (activeTab >= 0 && static_cast<std::size_t>(activeTab) < slots_.size())
      active = slots_[static_cast<std::size_t>(activeTab)].sheet;
    if (!active) active = &book_.sheetFor(book_.engine().sheet(0));
    book_.setActiveSheet(*active);
  }

  std::string name_;
  host::Workbook& book_;
  XlsxLimits limits_;
  Report report_;
  PackageReader package_;
  HostPart hostPart_;
  std::vector<SheetSlot> slots_;
  std::vector<engine::StyleId> styleIds_;
  std::vector<std::string> strings_;
};

}  // namespace

XlsxReport xlsx::readXlsxWithin(std::string_view bytes, host::Workbook& into, std::string_view name,
                                const XlsxLimits& limits) {
  try {
    return Reader(bytes, into, name, limits).read();
  } catch (const engine::EngineError& error) {
    failRead(name, error.what());
  } catch (const host::Error& error) {
    failRead(name, error.what());
  }
}

XlsxReport readXlsx(std::string_view bytes, host::Workbook& into, std::string_view name) {
  return xlsx::readXlsxWithin(bytes, into, name, xlsx::XlsxLimits{});
}

}  // namespace tallowin::files
