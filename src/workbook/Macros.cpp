#include "workbook/Macros.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/Error.h"
#include "frame/Layout.h"
#include "frame/MacroTable.h"
#include "frame/SheetProtection.h"
#include "frame/clsBanReName.h"
#include "workbook/Manual.h"
#include "workbook/RestoredObjects.h"

namespace tallowin::workbook {
namespace {

[[noreturn]] void noSuchMacro(std::string_view onAction) {
  throw host::Error(host::kRefused, "无法运行宏“" + std::string(onAction) + "”：班级工作簿中没有这个宏。");
}

// The workbook's own macros, which run no command of the add-in.
void runOwnMacro(std::string_view onAction) {
  if (onAction != "help") noSuchMacro(onAction);
  showManual();
}

// Creates the command class and calls its method, as each macro does.
void callCommand(const frame::Registry& registry, std::string_view className, std::string_view method) {
  const std::string name = std::string(className) + "." + std::string(method);
  if (!registry.has(className, method))
    throw host::Error(429, "ActiveX 部件不能创建对象：加载项 Tallowin 中没有命令“" + name + "”，宏无法运行它。");
  registry.call(std::string(frame::kProgIdPrefix) + std::string(className), method);
}

// The host's box for a macro that ends with an error it does not handle.
template <class Macro>
void showingRuntimeErrors(host::Application& app, Macro&& macro) {
  auto show = [&](int number, const std::string& text) {
    app.prompts().MsgBox("运行时错误 " + std::to_string(number) + "：\n\n" + text, host::vbCritical);
  };
  const host::Application::MacroRun running(app);
  try {
    macro();
  } catch (const host::Error& e) {
    show(e.number(), e.what());
  } catch (const engine::EngineError& e) {
    show(host::kRefused, e.what());
  }
}

bool isOpen(host::Application& app, const host::Workbook& book) {
  host::Workbooks& books = app.Workbooks();
  for (int i = 1; i <= books.Count(); ++i)
    if (&books(i) == &book) return true;
  return false;
}

bool covers(const host::Range& target, std::string_view cell) {
  const engine::CellPos pos = target.Worksheet().Range(cell).topLeft();
  return std::any_of(target.areas().begin(), target.areas().end(),
                     [&](const engine::Area& area) { return area.contains(pos); });
}

// Hide-as-you-enter: each student row of the target that now holds a mark
// in a test column is hidden, so the next student's row comes up. Whole rows
// or columns are changed by inserting, deleting or sorting them (a student
// or a test deleted, the class list sorted), not by entering marks: the rows
// that hold the marks moved there stay as they are. Hiding writes no cell, so
// the handler never raises the change again.
void hideRowsWithMarks(host::Worksheet& raw, const host::Range& target) {
  host::Worksheet* settings = raw.Parent().Worksheets().find(layout::kSettings);
  if (!settings || !(settings->Range(layout::kHideFlag).Value() == host::Variant(1.0))) return;
  for (const engine::Area& area : target.areas()) {
    if (area.isWholeRows() || area.isWholeColumns()) continue;
    const int top = std::max(area.top, layout::kFirstStudentRow);
    const int bottom = std::min(area.bottom, layout::kLastRow);
    const int left = std::max(area.left, layout::scoreCol(1));
    const int right = std::min(area.right, layout::kLastCol);
    for (int row = top; row <= bottom; ++row)
      for (int col = left; col <= right; ++col)
        if (!(raw.Cells(row, col).Value() == host::Variant())) {
          raw.Rows(row).Hidden(true);
          break;
        }
  }
}

// The drop-down of tests: the chosen test becomes the current one. D2 stays
// locked, so the teacher cannot type just any number there; the sheet is
// unprotected for the write when it is protected.
void makeChosenTestCurrent(host::Worksheet& settings) {
  const int chosen = settings.Shapes()(layout::kTestDropDown).ListIndex();
  if (chosen < 1) return;
  host::Workbook& book = settings.Parent();
  const bool wasProtected = settings.ProtectContents();
  if (wasProtected) layout::unprotectSettings(book);
  settings.Range(layout::kCurrentTest).Value(chosen);
  if (wasProtected) layout::protectSettings(book);
}

// The menu's macros run for the active workbook when it is a class workbook
// (the one the teacher works in), else for the one that holds the macros.
host::Workbook& menuWorkbook(host::Application& app) {
  if (app.hasActiveWorkbook() && isClassWorkbook(app.ActiveWorkbook())) return app.ActiveWorkbook();
  return app.ThisWorkbook();
}

class ClassWorkbookMacros final : public host::WorkbookEvents,
                                  public std::enable_shared_from_this<ClassWorkbookMacros> {
 public:
  ClassWorkbookMacros(host::Workbook& book, const frame::Registry& registry, CommandHooks hooks)
      : app_(book.Application()), book_(book), registry_(registry), hooks_(std::move(hooks)) {
    rememberSheets();
  }

  void Open() override {
    run([&] {
      callCommand(registry_, "clsTallowin", "Begin");
      restoreMissingObjects(book_);
    });
  }

  void BeforeClose(bool& cancel) override {
    (void)cancel;
    run([&] { callCommand(registry_, "clsAddMenuBar", "DeleteMenuBar"); });
  }

  void SheetSelectionChange(host::Worksheet& sheet, const host::Range& target) override {
    rememberSheets();
    if (sheet.Name() != layout::kRawScore) return;
    run([&] { hooks_.lightDispRow(target); });
  }

  void SheetChange(host::Worksheet& sheet, const host::Range& target) override {
    rememberSheets();
    if (sheet.Name() == layout::kRawScore) {
      run([&] { hideRowsWithMarks(sheet, target); });
    } else if (sheet.Name() == layout::kGrowthChart && covers(target, layout::kChosenSheet)) {
      // The chart's refresh comes with the growth chart; until it is in the
      // add-in, the chart keeps its scale.
      if (registry_.has("clsChangeData", "ChangeData"))
        run([&] { callCommand(registry_, "clsChangeData", "ChangeData"); });
    }
  }

  void SheetRenamed(host::Worksheet& sheet, const std::string& oldName) override {
    run([&] {
      hooks_.banReName(frame::SheetRef(sheet), oldName);
      rememberSheets();
    });
  }

  // The sheet is gone: the guard gets the reference taken while it was
  // there, which now reports it deleted.
  void SheetDeleted(const std::string& name) override {
    const frame::SheetRef deleted = formerSheet(name);
    run([&] {
      hooks_.banReName(deleted, name);
      if (isOpen(app_, book_)) rememberSheets();  // the guard may have closed the workbook
    });
  }

  void ControlClicked(host::Worksheet& sheet, const std::string& control) override {
    if (sheet.Name() != layout::kSettings) return;
    if (control == layout::kConfirmButton) run([&] { callCommand(registry_, "clsAddTest", "AddTestOK"); });
    if (control == layout::kOneKeyButton) run([&] { callCommand(registry_, "clsOneKey", "OneKey"); });
  }

  void ControlChanged(host::Worksheet& sheet, const std::string& control) override {
    if (sheet.Name() != layout::kSettings || control != layout::kTestDropDown) return;
    run([&] { makeChosenTestCurrent(sheet); });
  }

 private:
  // A macro may close the workbook, which owns these macros: they stay
  // alive until the macro is done.
  template <class Macro>
  void run(Macro&& macro) {
    const std::shared_ptr<ClassWorkbookMacros> self = shared_from_this();
    app_.setThisWorkbook(&book_);
    showingRuntimeErrors(app_, macro);
  }

  // References to the sheets as they are now, so that a deleted sheet can
  // still be named to the guard afterwards. Every write of cells asks, so
  // the references are only taken again when the tabs changed.
  void rememberSheets() {
    const auto& tabs = book_.sheetList();
    if (std::equal(tabs.begin(), tabs.end(), sheets_.begin(), sheets_.end(),
                   [](const auto& sheet, const KnownSheet& known) {
                     return sheet.get() == known.sheet && sheet->Name() == known.name;
                   }))
      return;
    sheets_.clear();
    for (const auto& sheet : tabs) sheets_.push_back({sheet->Name(), sheet.get(), frame::SheetRef(*sheet)});
  }

  // The reference to the sheet that had this name; Nothing when the sheet
  // came and went between two events.
  frame::SheetRef formerSheet(std::string_view name) const {
    for (const KnownSheet& known : sheets_)
      if (known.name == name) return known.ref;
    return frame::SheetRef();
  }

  host::Application& app_;
  host::Workbook& book_;
  const frame::Registry& registry_;
  CommandHooks hooks_;
  struct KnownSheet {
    std::string name;
    const host::Worksheet* sheet;  // to tell the tabs unchanged; never followed
    frame::SheetRef ref;
  };
  std::vector<KnownSheet> sheets_;
};

}  // namespace

void guardSheet(const frame::SheetRef& cc, const std::string& aa) { frame::clsBanReName().BanReName(cc, aa); }

void runMacro(host::Workbook& book, std::string_view onAction, const frame::Registry& registry) {
  const frame::Macro* macro = frame::findMacro(onAction);
  if (!macro) noSuchMacro(onAction);
  const host::Application::MacroRun running(book.Application());
  book.Application().setThisWorkbook(&book);
  if (macro->className.empty()) return runOwnMacro(onAction);
  callCommand(registry, macro->className, macro->method);
}

std::vector<std::string_view> missingSheets(host::Workbook& book) {
  std::vector<std::string_view> missing;
  for (std::string_view name : layout::kSheets)
    if (!book.Worksheets().find(name)) missing.push_back(name);
  return missing;
}

bool isClassWorkbook(host::Workbook& book) { return missingSheets(book).empty(); }

void installMacros(host::Workbook& book, const frame::Registry& registry, CommandHooks hooks) {
  host::Application& app = book.Application();
  book.setEvents(std::make_shared<ClassWorkbookMacros>(book, registry, std::move(hooks)));
  app.setThisWorkbook(&book);
  app.CommandBars().runMacro = [&app, &registry](const std::string& onAction) {
    showingRuntimeErrors(app, [&] { runMacro(menuWorkbook(app), onAction, registry); });
  };
}

void runOpeningMacro(host::Workbook& book) {
  if (host::WorkbookEvents* events = book.events()) events->Open();
}

}  // namespace tallowin::workbook
