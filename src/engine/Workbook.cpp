#include "engine/Workbook.h"

#include <algorithm>
#include <utility>

#include "engine/Error.h"
#include "engine/Functions.h"
#include "engine/TextUtil.h"

namespace tallowin::engine {
namespace {

constexpr std::size_t kMaxSheetNameLength = 31;
constexpr std::size_t kMaxNameLength = 255;
constexpr std::int64_t kMaxFillCells = 4'194'304;

// Unqualified references of a name's formula mean the name's sheet; writing
// that sheet into the tree lets the name print as the spreadsheet shows it.
ExprPtr bindSheet(const ExprPtr& tree, SheetId sheet) {
  if (tree->kind == Expr::Kind::Ref) {
    if (tree->sheet != kNoSheet) return tree;
    return Expr::makeRef(sheet, tree->ref);
  }
  if (tree->children.empty()) return tree;
  auto copy = std::make_shared<Expr>(*tree);
  for (ExprPtr& child : copy->children) child = bindSheet(child, sheet);
  return copy;
}

// The name of a known function called with a wrong number of arguments.
std::optional<std::string> wrongArity(const Expr& tree) {
  if (tree.kind == Expr::Kind::Call) {
    if (const FunctionInfo* f = findFunction(tree.text)) {
      const auto count = static_cast<int>(tree.children.size());
      if (count < f->minArgs || (f->maxArgs >= 0 && count > f->maxArgs)) return tree.text;
    }
  }
  for (const ExprPtr& child : tree.children)
    if (auto wrong = wrongArity(*child)) return wrong;
  return std::nullopt;
}

}  // namespace

Workbook::Workbook() : evaluator_(std::make_unique<Evaluator>(*this)) {}
Workbook::~Workbook() = default;

// ---- sheets ----

std::optional<std::string> Workbook::sheetNameProblem(std::string_view name) {
  if (name.empty()) return "工作表名称不能为空";
  if (!isValidUtf8(name)) return "工作表名称中有无效的字符";
  if (codePointCount(name) > kMaxSheetNameLength) return "工作表名称不能超过 31 个字符";
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos) return "工作表名称不能包含 : \\ / ? * [ ] 这些字符";
  if (name.front() == '\'' || name.back() == '\'') return "工作表名称不能以单引号开头或结尾";
  return std::nullopt;
}

Sheet& Workbook::addSheet(std::string_view name) { return insertSheet(name, sheets_.size()); }

Sheet& Workbook::insertSheet(std::string_view name, std::size_t index) {
  if (auto problem = sheetNameProblem(name)) throw EngineError(ErrorKind::BadSheetName, *problem);
  if (findSheet(name)) throw EngineError(ErrorKind::DuplicateSheet, "已有名为“" + std::string(name) + "”的工作表");
  index = std::min(index, sheets_.size());
  auto sheet = std::make_unique<Sheet>(*this, nextSheetId_++, std::string(name));
  Sheet& added = *sheet;
  sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(index), std::move(sheet));
  contentChanged();
  return added;
}

Sheet& Workbook::sheet(std::size_t index) { return const_cast<Sheet&>(std::as_const(*this).sheet(index)); }

const Sheet& Workbook::sheet(std::size_t index) const {
  if (index >= sheets_.size())
    throw EngineError(ErrorKind::UnknownSheet, "没有第 " + std::to_string(index + 1) + " 张工作表");
  return *sheets_[index];
}

const Sheet* Workbook::findSheet(std::string_view name) const {
  for (const auto& sheet : sheets_)
    if (equalsCaseless(sheet->name(), name)) return sheet.get();
  return nullptr;
}

Sheet* Workbook::findSheet(std::string_view name) { return const_cast<Sheet*>(std::as_const(*this).findSheet(name)); }

Sheet& Workbook::sheetNamed(std::string_view name) {
  if (Sheet* sheet = findSheet(name)) return *sheet;
  throw EngineError(ErrorKind::UnknownSheet, "找不到工作表“" + std::string(name) + "”");
}

const Sheet* Workbook::sheetById(SheetId id) const {
  // Formulas ask for one sheet many times in a row.
  if (lastFound_ < sheets_.size() && sheets_[lastFound_]->id() == id) return sheets_[lastFound_].get();
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i]->id() == id) {
      lastFound_ = i;
      return sheets_[i].get();
    }
  return nullptr;
}

Sheet* Workbook::sheetById(SheetId id) { return const_cast<Sheet*>(std::as_const(*this).sheetById(id)); }

std::size_t Workbook::indexOf(const Sheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return i;
  throw EngineError(ErrorKind::UnknownSheet, "工作表不属于这个工作簿");
}

void Workbook::renameSheet(Sheet& sheet, std::string_view newName) {
  indexOf(sheet);
  if (auto problem = sheetNameProblem(newName)) throw EngineError(ErrorKind::BadSheetName, *problem);
  if (const Sheet* other = findSheet(newName); other && other != &sheet)
    throw EngineError(ErrorKind::DuplicateSheet, "已有名为“" + std::string(newName) + "”的工作表");
  sheet.rename(std::string(newName));
  contentChanged();
}

void Workbook::deleteSheet(Sheet& sheet) {
  const std::size_t index = indexOf(sheet);
  if (sheets_.size() == 1) throw EngineError(ErrorKind::BadArgument, "工作簿中至少要有一张工作表");
  if (!kept_.empty()) kept_.sheetDeleted(*this, sheet.id());
  // The sheet's own names go with it.
  std::erase_if(names_, [&](const DefinedName& name) { return name.scope == sheet.id(); });
  sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(index));
  contentChanged();
}

std::vector<SheetId> Workbook::sheetsFromTo(SheetId first, SheetId last) const {
  const Sheet* from = sheetById(first);
  const Sheet* to = sheetById(last);
  if (!from || !to) return {};
  std::size_t a = indexOf(*from);
  std::size_t b = indexOf(*to);
  if (a > b) std::swap(a, b);
  std::vector<SheetId> ids;
  for (std::size_t i = a; i <= b; ++i) ids.push_back(sheets_[i]->id());
  return ids;
}

void Workbook::moveSheet(Sheet& sheet, std::size_t newIndex) {
  const std::size_t index = indexOf(sheet);
  newIndex = std::min(newIndex, sheets_.size() - 1);
  auto moved = std::move(sheets_[index]);
  sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(index));
  sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(newIndex), std::move(moved));
  contentChanged();  // a reference spanning sheets may span others now
}

// ---- defined names ----

bool Workbook::isValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || !isValidUtf8(name)) return false;
  const char first = name.front();
  if (!(isAsciiLetter(first) || first == '_' || first == '\\' || static_cast<unsigned char>(first) >= 0x80))
    return false;
  if (!std::all_of(name.begin(), name.end(), isNameChar)) return false;
  if (equalsIgnoreAsciiCase(name, "TRUE") || equalsIgnoreAsciiCase(name, "FALSE")) return false;
  if (equalsIgnoreAsciiCase(name, "R") || equalsIgnoreAsciiCase(name, "C")) return false;
  return !looksLikeReference(name);
}

void Workbook::defineName(std::string_view name, std::string_view formulaText, Notation notation, SheetId sheet,
                          CellPos origin, SheetId scope) {
  if (!isValidName(name)) throw EngineError(ErrorKind::BadName, "“" + std::string(name) + "”不能用作名称");
  if (sheet == kNoSheet) sheet = scope;
  if ((sheet != kNoSheet && !sheetById(sheet)) || (scope != kNoSheet && !sheetById(scope)))
    throw EngineError(ErrorKind::UnknownSheet, "找不到名称所在的工作表");
  ExprPtr tree = parseFormula(formulaText, notation, origin);
  if (sheet != kNoSheet) tree = bindSheet(tree, sheet);
  if (!kept_.empty()) kept_.nameChanged(*this, name);
  for (DefinedName& existing : names_) {
    if (existing.scope == scope && equalsCaseless(existing.name, name)) {
      existing.formula = tree;
      existing.sheet = sheet;
      contentChanged();
      return;
    }
  }
  names_.push_back(DefinedName{std::string(name), tree, sheet, scope});
  contentChanged();
}

const DefinedName* Workbook::findName(std::string_view name) const { return findName(name, kNoSheet); }

const DefinedName* Workbook::findName(std::string_view name, SheetId from) const {
  const DefinedName* workbookLevel = nullptr;
  for (const DefinedName& existing : names_) {
    if (!equalsCaseless(existing.name, name)) continue;
    if (existing.scope == from && from != kNoSheet) return &existing;
    if (existing.scope == kNoSheet) workbookLevel = &existing;
  }
  return workbookLevel;
}

void Workbook::removeName(std::string_view name, SheetId scope) {
  auto it = std::find_if(names_.begin(), names_.end(), [&](const DefinedName& existing) {
    return existing.scope == scope && equalsCaseless(existing.name, name);
  });
  if (it == names_.end()) throw EngineError(ErrorKind::UnknownName, "找不到名称“" + std::string(name) + "”");
  if (!kept_.empty()) kept_.nameChanged(*this, name);
  names_.erase(it);
  contentChanged();
}

std::string Workbook::nameFormulaText(const DefinedName& name, Notation notation, CellPos origin) const {
  return "=" + printFormula(*name.formula, notation, origin);
}

// ---- formulas ----

ParsedFormula Workbook::tryParseFormula(std::string_view text, Notation notation, CellPos origin) const {
  ParseContext context;
  context.notation = notation;
  context.origin = origin;
  context.findSheet = [this](std::string_view name) -> std::optional<SheetId> {
    if (const Sheet* sheet = findSheet(name)) return sheet->id();
    return std::nullopt;
  };
  ParsedFormula parsed = engine::parseFormula(text, context);
  if (parsed.tree)
    if (auto wrong = wrongArity(*parsed.tree)) {
      parsed.tree.reset();
      parsed.error = FormulaParseError{0, "函数 " + *wrong + " 的参数个数不对"};
    }
  return parsed;
}

ExprPtr Workbook::parseFormula(std::string_view text, Notation notation, CellPos origin) const {
  checkPos(origin);
  ParsedFormula parsed = tryParseFormula(text, notation, origin);
  if (parsed.error)
    throw EngineError(ErrorKind::BadFormula,
                      "公式有误：" + parsed.error->message +
                          (parsed.error->offset ? "（第 " + std::to_string(parsed.error->offset + 1) + " 个字符处）"
                                                : std::string()));
  return parsed.tree;
}

std::string Workbook::printFormula(const Expr& tree, Notation notation, CellPos origin) const {
  PrintContext context;
  context.notation = notation;
  context.origin = origin;
  context.sheetName = [this](SheetId id) {
    const Sheet* sheet = sheetById(id);
    return sheet ? sheet->name() : std::string();
  };
  return engine::printFormula(tree, context);
}

EvalResult Workbook::evaluate(const Expr& tree, SheetId sheet, CellPos origin) {
  checkPos(origin);
  return evaluator_->evaluate(tree, sheet, origin);
}

void Workbook::keptCellsChanging(SheetId sheet, const Area& area) { kept_.changing(*this, sheet, area); }
void Workbook::keptCellsChanging(SheetId sheet, CellPos pos) { kept_.changing(*this, sheet, Area::cell(pos)); }

// ---- copying ----

void Workbook::pasteValues(const Sheet& source, const Area& area, Sheet& target, CellPos targetTopLeft) {
  checkArea(area);
  indexOf(source);
  indexOf(target);
  const Area destination{targetTopLeft.row, targetTopLeft.col,
                         static_cast<std::int32_t>(targetTopLeft.row + area.rowCount() - 1),
                         static_cast<std::int32_t>(targetTopLeft.col + area.colCount() - 1)};
  if (!isValidArea(destination)) throw EngineError(ErrorKind::OutOfGrid, "粘贴的区域超出工作表范围");

  // Onto itself (freezing formulas to their values): one walk over the cells
  // in use. A formula read after an earlier one was frozen reads the frozen
  // value, which is what it would have computed: nothing else changes meanwhile.
  if (&source == &target && area.topLeft() == targetTopLeft) {
    target.store().forEach(area, [&](CellPos pos, Cell& cell) {
      if (!cell.formula) return;
      Value value = evaluator_->cellValue(target.id(), pos, cell);
      cell.formula.reset();
      cell.value = std::move(value);
      cell.evaluatedAt = 0;
    });
    if (!kept_.empty()) kept_.frozen(*this, target.id(), area);
    contentChanged();
    return;
  }

  // Read everything first: the two areas may overlap.
  struct Item {
    CellPos offset;
    Value value;
  };
  std::vector<Item> items;
  source.forEachCell(area, [&](CellPos pos, const Cell& cell) {
    if (!cell.hasContent()) return;
    Value value = cell.formula ? evaluator_->cellValue(source.id(), pos) : cell.value;
    if (value.isEmpty()) return;
    items.push_back({CellPos{pos.row - area.top, pos.col - area.left}, std::move(value)});
  });
  target.clearContents(destination);
  for (Item& item : items)
    target.setValue({destination.top + item.offset.row, destination.left + item.offset.col}, std::move(item.value));
  contentChanged();
}

void Workbook::fillDown(Sheet& sheet, const Area& area) {
  checkArea(area);
  if (area.cellCount() > kMaxFillCells) throw EngineError(ErrorKind::TooLarge, "向下填充的区域太大");
  if (area.top == area.bottom) return;
  cellsChanging(sheet.id(), Area{area.top + 1, area.left, area.bottom, area.right});
  for (std::int32_t col = area.left; col <= area.right; ++col) {
    const CellPos top{area.top, col};
    const Cell* source = sheet.store().find(top);
    const ExprPtr formula = source ? source->formula : nullptr;
    const Value value = source && !formula ? source->value : Value();
    const StyleId style = sheet.styleAt(top);
    for (std::int32_t row = area.top + 1; row <= area.bottom; ++row) {
      Cell& cell = sheet.store().obtain({row, col});
      cell.formula = formula;  // relative references are offsets, so the tree is shared
      cell.value = value;
      cell.evaluatedAt = 0;
      cell.style = style;
      sheet.dropIfRedundant({row, col});
    }
  }
  contentChanged();
}

Workbook::StructureListenerId Workbook::addStructureListener(std::function<void(const StructureEdit&)> listener) {
  structureListeners_.push_back(std::move(listener));
  structureListenerIds_.push_back(nextStructureListenerId_);
  return nextStructureListenerId_++;
}

void Workbook::removeStructureListener(StructureListenerId id) {
  for (std::size_t i = 0; i < structureListenerIds_.size(); ++i) {
    if (structureListenerIds_[i] != id) continue;
    const auto at = static_cast<std::ptrdiff_t>(i);
    structureListeners_.erase(structureListeners_.begin() + at);
    structureListenerIds_.erase(structureListenerIds_.begin() + at);
    return;
  }
}

}  // namespace tallowin::engine
