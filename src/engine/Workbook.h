#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateSystem.h"
#include "engine/Evaluator.h"
#include "engine/Expr.h"
#include "engine/Format.h"
#include "engine/FormulaParser.h"
#include "engine/FormulaPrinter.h"
#include "engine/KeptResults.h"
#include "engine/Sheet.h"
#include "engine/StructureEdit.h"
#include "engine/Volatile.h"

namespace tallowin::engine {

// A defined name. Its formula's relative references are offsets from the
// cell that uses the name, as in the spreadsheet; references without a sheet
// mean `sheet`. A name is the workbook's, or with `scope` one sheet's own:
// formulas on that sheet (and Sheet!Name elsewhere) mean it before a
// workbook-level name of the same text.
struct DefinedName {
  std::string name;
  ExprPtr formula;
  SheetId sheet = kNoSheet;
  SheetId scope = kNoSheet;
};

// Sheets in tab order, defined names, the shared formats and the state of
// computation. Results are computed lazily: every change of content raises
// the generation, and a formula cell whose result is from an older generation
// is computed again when it is read (see docs/engine/recalculation.md).
class Workbook {
 public:
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // ---- sheets ----
  Sheet& addSheet(std::string_view name);
  Sheet& insertSheet(std::string_view name, std::size_t index);
  std::size_t sheetCount() const { return sheets_.size(); }
  Sheet& sheet(std::size_t index);  // tab order from 0; throws UnknownSheet
  const Sheet& sheet(std::size_t index) const;
  Sheet* findSheet(std::string_view name);  // the spreadsheet's caseless match
  const Sheet* findSheet(std::string_view name) const;
  Sheet& sheetNamed(std::string_view name);  // throws UnknownSheet
  Sheet* sheetById(SheetId id);
  const Sheet* sheetById(SheetId id) const;
  std::size_t indexOf(const Sheet& sheet) const;
  // The sheets from one to the other in tab order, both included, whichever
  // comes first (what a 3-D reference spans); empty when one is gone.
  std::vector<SheetId> sheetsFromTo(SheetId first, SheetId last) const;
  void renameSheet(Sheet& sheet, std::string_view newName);
  // Formulas that referred to the sheet show #REF!.
  void deleteSheet(Sheet& sheet);
  void moveSheet(Sheet& sheet, std::size_t newIndex);
  // Why a text cannot name a sheet, or nullopt when it can.
  static std::optional<std::string> sheetNameProblem(std::string_view name);

  // ---- defined names ----
  // Defines or replaces a name. `sheet` is the sheet that unqualified
  // references of the formula mean (the scope's sheet when not given);
  // `origin` the cell A1 references are read from; `scope` the sheet whose
  // own name it is, kNoSheet for the workbook's. Throws BadName or
  // BadFormula.
  void defineName(std::string_view name, std::string_view formulaText, Notation notation, SheetId sheet = kNoSheet,
                  CellPos origin = {1, 1}, SheetId scope = kNoSheet);
  // The workbook-level name.
  const DefinedName* findName(std::string_view name) const;
  // The name as a formula on sheet `from` means it: that sheet's own, else
  // the workbook's.
  const DefinedName* findName(std::string_view name, SheetId from) const;
  void removeName(std::string_view name, SheetId scope = kNoSheet);
  const std::vector<DefinedName>& names() const { return names_; }
  // "=..." of a name's formula, seen from `origin`.
  std::string nameFormulaText(const DefinedName& name, Notation notation, CellPos origin = {1, 1}) const;
  static bool isValidName(std::string_view name);

  // ---- formulas ----
  // Parses formula text for a cell of `sheet`; throws EngineError(BadFormula)
  // with the reason and the position when it cannot be read, or when a known
  // function gets a wrong number of arguments.
  ExprPtr parseFormula(std::string_view text, Notation notation, CellPos origin) const;
  // The same without raising: the tree, or why the text cannot be read.
  ParsedFormula tryParseFormula(std::string_view text, Notation notation, CellPos origin) const;
  std::string printFormula(const Expr& tree, Notation notation, CellPos origin) const;
  // Computes a formula that lives in no cell (a chart's series, a validation
  // rule) as if it were in `origin` of `sheet`.
  EvalResult evaluate(const Expr& tree, SheetId sheet, CellPos origin);

  // ---- structure edits (StructureEditor.cpp) ----
  void insertRows(Sheet& sheet, std::int32_t row, std::int32_t count);
  void deleteRows(Sheet& sheet, std::int32_t row, std::int32_t count);
  void insertColumns(Sheet& sheet, std::int32_t col, std::int32_t count);
  void deleteColumns(Sheet& sheet, std::int32_t col, std::int32_t count);
  void insertCells(Sheet& sheet, const Area& area, ShiftDirection shift);  // Down or Right
  void deleteCells(Sheet& sheet, const Area& area, ShiftDirection shift);  // Up or Left
  // Called after each structure edit, so owners of stored areas (validations,
  // print areas, controls) can move them with StructureEdit::adjust. An owner
  // that goes before the workbook removes its listener by the id it got; a
  // listener must not add or remove listeners while it runs.
  using StructureListenerId = std::uint64_t;
  StructureListenerId addStructureListener(std::function<void(const StructureEdit&)> listener);
  void removeStructureListener(StructureListenerId id);

  // ---- copying ----
  // Pastes the values (not formulas, not formats) of `source` so that its top
  // left cell lands on `target`; the source may be the target itself.
  void pasteValues(const Sheet& source, const Area& area, Sheet& target, CellPos targetTopLeft);
  // Copies the top row's formulas, values and formats down through the area.
  void fillDown(Sheet& sheet, const Area& area);

  // ---- formats and computation ----
  StyleTable& styles() { return styles_; }
  const StyleTable& styles() const { return styles_; }
  std::uint64_t generation() const { return generation_; }
  void contentChanged() { ++generation_; }
  // Computes every formula again on its next read, TODAY and RAND included.
  void recalculate() { contentChanged(); }
  // The date system its serials count in (the 1900 system unless a file
  // says otherwise); date functions and TEXT follow it.
  DateSystem dateSystem() const { return dateSystem_; }
  void setDateSystem(DateSystem system) {
    dateSystem_ = system;
    contentChanged();
  }
  Evaluator& evaluator() { return *evaluator_; }
  VolatileSources& volatileSources() { return volatileSources_; }

  // ---- results kept from a file (KeptResults) ----
  KeptResults& keptResults() { return kept_; }
  const KeptResults& keptResults() const { return kept_; }
  // Called before the cells of `area` get new contents or move among
  // themselves (the area need not lie on the grid); one test while no
  // result is kept.
  void cellsChanging(SheetId sheet, const Area& area) {
    if (!kept_.empty()) [[unlikely]]
      keptCellsChanging(sheet, area);
  }
  void cellChanging(SheetId sheet, CellPos pos) {
    if (!kept_.empty()) [[unlikely]]
      keptCellsChanging(sheet, pos);
  }

 private:
  void applyStructureEdit(const StructureEdit& edit);
  // Out of line, so the writes that call cellsChanging stay small.
  [[gnu::noinline]] void keptCellsChanging(SheetId sheet, const Area& area);
  [[gnu::noinline]] void keptCellsChanging(SheetId sheet, CellPos pos);
  SheetId nextSheetId_ = 1;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  mutable std::size_t lastFound_ = 0;  // where sheetById found the last sheet it was asked for
  std::vector<DefinedName> names_;
  std::vector<std::function<void(const StructureEdit&)>> structureListeners_;
  std::vector<StructureListenerId> structureListenerIds_;  // same order as structureListeners_
  StructureListenerId nextStructureListenerId_ = 1;
  StyleTable styles_;
  std::uint64_t generation_ = 1;
  DateSystem dateSystem_ = DateSystem::From1900;
  KeptResults kept_;
  std::unique_ptr<Evaluator> evaluator_;
  VolatileSources volatileSources_ = VolatileSources::system();
};

}  // namespace tallowin::engine
