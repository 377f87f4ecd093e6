#include "host/Application.h"

#include <algorithm>

#include "host/Chart.h"
#include "host/CommandBars.h"
#include "host/Error.h"
#include "host/ScriptedPrompts.h"
#include "host/Shapes.h"

namespace tallowin::host {
namespace {

Application* gRunning = nullptr;

}  // namespace

// ---- Workbooks ----

int Workbooks::Count() const { return static_cast<int>(books_.size()); }

host::Workbook& Workbooks::operator()(int index) const {
  if (index < 1 || index > Count()) throw Error(kSubscriptOutOfRange);
  return *books_[static_cast<std::size_t>(index - 1)];
}

host::Workbook& Workbooks::operator()(std::string_view name) const {
  for (const auto& book : books_)
    if (book->Name() == name) return *book;
  throw Error(kSubscriptOutOfRange, "下标越界：没有名为“" + std::string(name) + "”的工作簿");
}

host::Workbook& Workbooks::Add(std::string name) {
  if (name.empty()) name = "Book" + std::to_string(books_.size() + 1);
  books_.push_back(std::make_unique<host::Workbook>(app_, std::move(name)));
  host::Workbook& book = *books_.back();
  app_.setActiveWorkbook(&book);
  return book;
}

host::Workbook& Workbooks::Open(const std::string& path, bool ReadOnly) {
  WorkbookFiles* files = app_.files();
  if (!files) throw Error(kRefused, "不能打开工作簿：没有可用的文件服务");
  auto book = std::make_unique<host::Workbook>(app_, path);
  book->setPath(path);
  if (ReadOnly)
    book->setOpenNotes(files->readReadOnly(path, *book));
  else
    files->read(path, *book);
  book->setReadOnly(ReadOnly);
  book->Saved(true);
  books_.push_back(std::move(book));
  host::Workbook& opened = *books_.back();
  app_.setActiveWorkbook(&opened);
  if (WorkbookEvents* events = opened.events()) events->Open();
  return opened;
}

void Workbooks::remove(host::Workbook& book) {
  if (const auto& clip = app_.clipboard(); clip && clip->sheet && &clip->sheet->Parent() == &book) app_.CutCopyMode(0);
  if (app_.hasActiveWorkbook() && &app_.ActiveWorkbook() == &book) app_.setActiveWorkbook(nullptr);
  if (app_.thisWorkbookIs(book)) app_.setThisWorkbook(nullptr);
  app_.setActiveChart(nullptr);
  auto it = std::find_if(books_.begin(), books_.end(), [&](const auto& b) { return b.get() == &book; });
  if (it == books_.end()) return;
  auto closing = std::move(*it);
  books_.erase(it);
  if (!app_.hasActiveWorkbook() && !books_.empty()) app_.setActiveWorkbook(books_.back().get());
}

// ---- Selection and Window ----

const host::Range& Selection::range() const {
  if (!range_) throw Error(kNotSupported, "选定的是图形对象，不是单元格");
  return *range_;
}

host::Shape& Selection::shape() const {
  if (!shape_) throw Error(kNotSupported, "选定的是单元格，不是图形对象");
  return *shape_;
}

bool Window::FreezePanes() const { return app_.ActiveSheet().view().frozenAt.has_value(); }

void Window::FreezePanes(bool freeze) {
  Worksheet& sheet = app_.ActiveSheet();
  if (!freeze) {
    sheet.view().frozenAt.reset();
    return;
  }
  // The panes split above and left of the selection's top-left cell.
  sheet.view().frozenAt = sheet.view().selection.front().topLeft();
}

void SelectedSheets::PrintOut(int Copies, bool Collate, std::string_view JobTitle) {
  app_.ActiveSheet().Cells().PrintOut(Copies, Collate, JobTitle);
}

// ---- Application ----

Application::Application(Settings settings, Services services)
    : settings_(std::move(settings)), services_(std::move(services)) {
  if (!services_.prompts) services_.prompts = std::make_shared<ScriptedPrompts>();
  if (!services_.fileDialog) services_.fileDialog = std::make_shared<NullFileDialog>();
  if (!services_.sound) services_.sound = std::make_shared<NullSound>();
  if (!services_.speech) services_.speech = std::make_shared<NullSpeech>();
  if (!services_.printer) services_.printer = std::make_shared<NullPrinter>();
  if (!services_.forms) services_.forms = std::make_shared<HiddenForms>();
}

Application::~Application() {
  if (gRunning == this) gRunning = nullptr;
  // The workbooks go while the rest of the application is still whole: a
  // chart going with its sheet looks at the active chart.
  activeChart_ = nullptr;
  workbooks_.books_.clear();
}

void Application::CutCopyMode(int mode) {
  if (mode == 0) clipboard_.reset();
}

host::Workbook& Application::ThisWorkbook() { return thisWorkbook_ ? *thisWorkbook_ : ActiveWorkbook(); }

host::Workbook& Application::ActiveWorkbook() {
  if (!activeWorkbook_) throw Error(kObjectNotSet, "没有打开的工作簿");
  return *activeWorkbook_;
}

host::Worksheet& Application::ActiveSheet() { return ActiveWorkbook().activeSheet(); }

host::Range Application::ActiveCell() {
  Worksheet& sheet = ActiveSheet();
  return host::Range(sheet, engine::Area::cell(sheet.view().activeCell));
}

host::Chart& Application::ActiveChart() {
  if (!activeChart_) throw Error(kObjectNotSet, "没有活动的图表");
  return *activeChart_;
}

host::Selection Application::Selection() {
  Worksheet& sheet = ActiveSheet();
  const SheetView& view = sheet.view();
  if (!view.selectedShape.empty())
    if (Shape* shape = sheet.Shapes().find(view.selectedShape)) return host::Selection(*shape);
  return host::Selection(host::Range(sheet, view.selection));
}

host::CommandBars& Application::CommandBars() {
  if (!commandBars_) commandBars_ = std::make_unique<host::CommandBars>();
  return *commandBars_;
}

// ---- the running application ----

Application& attach() {
  if (!gRunning) throw Error(429, "ActiveX 部件不能创建对象：没有正在运行的电子表格程序");
  return *gRunning;
}

RunningApplication::RunningApplication(Application& app) : previous_(gRunning) { gRunning = &app; }

RunningApplication::~RunningApplication() { gRunning = previous_; }

int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) {
  return attach().prompts().MsgBox(prompt, flags, title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  return attach().prompts().InputBox(prompt, title, defaultText);
}

}  // namespace tallowin::host
