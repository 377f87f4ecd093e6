#include "host/Workbook.h"

#include <algorithm>

#include "host/Application.h"
#include "host/EngineCall.h"
#include "host/Error.h"

namespace tallowin::host {

// ---- Sheets ----

int Sheets::Count() const { return static_cast<int>(book_.engine().sheetCount()); }

host::Worksheet* Sheets::find(std::string_view name) const {
  engine::Sheet* sheet = book_.engine().findSheet(name);
  return sheet ? &book_.sheetFor(*sheet) : nullptr;
}

host::Worksheet& Sheets::operator()(std::string_view name) const {
  if (host::Worksheet* sheet = find(name)) return *sheet;
  throw Error(kSubscriptOutOfRange, "下标越界：没有名为“" + std::string(name) + "”的工作表");
}

host::Worksheet& Sheets::operator()(int index) const {
  if (index < 1 || index > Count())
    throw Error(kSubscriptOutOfRange, "下标越界：没有第 " + std::to_string(index) + " 张工作表");
  return book_.sheetFor(book_.engine().sheet(static_cast<std::size_t>(index - 1)));
}

host::Worksheet& Sheets::Add(std::optional<std::string> name) {
  if (!name) {
    int n = Count() + 1;
    while (find("Sheet" + std::to_string(n))) ++n;
    name = "Sheet" + std::to_string(n);
  }
  return book_.addSheet(*name);
}

// ---- Names ----

void Names::Add(const NameOptions& options) {
  if (options.RefersTo.has_value() == options.RefersToR1C1.has_value())
    throw Error(kRefused, "Names.Add 需要 RefersTo 或 RefersToR1C1 之一");
  // References without a sheet mean the active sheet; A1 references are read
  // from its active cell, as when a name is defined by hand.
  engine::SheetId sheet = engine::kNoSheet;
  engine::CellPos origin{1, 1};
  Application& app = book_.Application();
  if (app.hasActiveWorkbook() && &app.ActiveWorkbook() == &book_) {
    Worksheet& active = book_.activeSheet();
    sheet = active.engine().id();
    origin = active.view().activeCell;
  }
  const bool r1c1 = options.RefersToR1C1.has_value();
  const std::string& text = r1c1 ? *options.RefersToR1C1 : *options.RefersTo;
  engineCall([&] {
    book_.engine().defineName(options.Name, text, r1c1 ? engine::Notation::R1C1 : engine::Notation::A1, sheet, origin);
  });
  book_.changed();
}

int Names::Count() const { return static_cast<int>(book_.engine().names().size()); }

std::optional<std::string> Names::RefersToR1C1(std::string_view name) const {
  const engine::DefinedName* defined = book_.engine().findName(name);
  if (!defined) return std::nullopt;
  return book_.engine().nameFormulaText(*defined, engine::Notation::R1C1);
}

std::optional<std::string> Names::RefersTo(std::string_view name) const {
  const engine::DefinedName* defined = book_.engine().findName(name);
  if (!defined) return std::nullopt;
  return book_.engine().nameFormulaText(*defined, engine::Notation::A1);
}

void Names::Delete(std::string_view name) {
  engineCall([&] { book_.engine().removeName(name); });
  book_.changed();
}

// ---- Workbook ----

Workbook::Workbook(host::Application& app, std::string name) : app_(app), name_(std::move(name)) {}

Workbook::~Workbook() = default;

void Workbook::setPath(std::string path) {
  path_ = std::move(path);
  const auto slash = path_.find_last_of('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

host::Worksheet& Workbook::addSheet(std::string_view name) {
  engine::Sheet& sheet = engineCall([&]() -> engine::Sheet& { return engine_.addSheet(name); });
  sheetList_.push_back(std::make_unique<host::Worksheet>(*this, sheet));
  if (!active_) active_ = sheetList_.back().get();
  changed();
  return *sheetList_.back();
}

host::Worksheet& Workbook::sheetFor(const engine::Sheet& sheet) {
  for (const auto& worksheet : sheetList_)
    if (&worksheet->engine() == &sheet) return *worksheet;
  throw Error(kSubscriptOutOfRange, "工作表不属于这个工作簿");
}

void Workbook::deleteSheet(host::Worksheet& sheet) {
  engineCall([&] { engine_.deleteSheet(sheet.engine()); });
  if (const auto& clip = app_.clipboard(); clip && clip->sheet == &sheet) app_.CutCopyMode(0);
  if (active_ == &sheet) active_ = &sheetFor(engine_.sheet(0));
  std::erase_if(sheetList_, [&](const auto& s) { return s.get() == &sheet; });
  changed();
}

host::Worksheet& Workbook::activeSheet() {
  if (!active_) throw Error(kObjectNotSet, "工作簿中没有工作表");
  return *active_;
}

void Workbook::setActiveSheet(host::Worksheet& sheet) { active_ = &sheet; }

void Workbook::Activate() { app_.setActiveWorkbook(this); }

WorkbookEvents* Workbook::events() const { return app_.EnableEvents() ? events_.get() : nullptr; }

void Workbook::Save() {
  if (readOnly_) throw Error(kRefused, "“" + name_ + "”是只读打开的，不能保存");
  if (path_.empty()) throw Error(kRefused, "工作簿“" + name_ + "”还没有文件名，不能保存");
  WorkbookFiles* files = app_.files();
  if (!files) throw Error(kRefused, "不能保存工作簿：没有可用的文件服务");
  files->write(*this, path_);
  saved_ = true;
}

void Workbook::Close(std::optional<bool> SaveChanges) {
  if (WorkbookEvents* handler = events()) {
    bool cancel = false;
    handler->BeforeClose(cancel);
    if (cancel) return;
  }
  bool save = SaveChanges.value_or(false);
  if (!SaveChanges && !saved_ && !readOnly_) {
    const int answer = app_.prompts().MsgBox("是否保存对“" + name_ + "”的更改？", vbYesNoCancel + vbExclamation);
    if (answer == vbCancel) return;
    save = answer == vbYes;
  }
  if (save) Save();
  app_.Workbooks().remove(*this);  // destroys this workbook: nothing may follow
}

}  // namespace tallowin::host
