#include "app/AppSession.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "cli/ModuleServices.h"
#include "files/WorkbookFileService.h"
#include "host/SettingsFile.h"
#include "print/PrintService.h"
#include "workbook/ClassWorkbook.h"
#include "workbook/Macros.h"

namespace tallowin::app {
namespace {

bool isOpen(host::Application& app, const host::Workbook* book) {
  host::Workbooks& books = app.Workbooks();
  for (int i = 1; i <= books.Count(); ++i)
    if (&books(i) == book) return true;
  return false;
}

// The name a workbook goes by in the host and its boxes: the file's name.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

AppSession::AppSession(std::shared_ptr<host::Prompts> prompts, std::shared_ptr<host::Forms> forms,
                       std::shared_ptr<host::FileDialog> fileDialog)
    : files_(std::make_shared<files::WorkbookFileService>()) {
  const host::Settings settings = host::Settings::load(host::userSettingsFile());
  printService_ = std::make_shared<print::PrintService>(settings.printTarget());
  host::Services services;
  services.prompts = std::move(prompts);
  services.files = files_;
  services.printer = printService_;
  if (forms) services.forms = std::move(forms);
  if (fileDialog) services.fileDialog = std::move(fileDialog);
  // The voice keyboard's key sounds and spoken names through the sound
  // module, as on the command line; TALLOWIN_SOUND=off keeps a run silent.
  const char* sound = std::getenv("TALLOWIN_SOUND");
  if (!sound || std::string_view(sound) != "off") {
    sound_ = std::make_shared<cli::ModuleSound>();
    services.sound = sound_;
    services.speech = sound_;
  }
  app_ = std::make_unique<host::Application>(settings, services);
  running_ = std::make_unique<host::RunningApplication>(*app_);
}

AppSession::~AppSession() {
  running_.reset();
  app_.reset();
}

std::optional<std::string> AppSession::takeSoundWarning() { return sound_ ? sound_->takeWarning() : std::nullopt; }

host::Workbook* AppSession::book() {
  if (book_ && !isOpen(*app_, book_)) book_ = nullptr;
  return book_;
}

// The file service is called directly, as the command line calls it, so a
// file that cannot be read stays a file error with its own reason.
host::Workbook& AppSession::open(const std::string& path) {
  if (book()) close();
  ++openings_;
  host::Workbook& opened = app_->Workbooks().Add(fileName(path));
  try {
    opened.setPath(path);
    printService_->setWorkbookFolder(std::filesystem::absolute(path).parent_path());
    files_->openWorkbook(path, opened);
    opened.Saved(true);
    if (!workbook::isClassWorkbook(opened)) {
      std::string missing;
      for (std::string_view name : workbook::missingSheets(opened))
        missing += (missing.empty() ? "" : "、") + std::string(name);
      throw RefusedFile("“" + fileName(path) + "”不是班级成绩工作簿：缺少工作表 " + missing);
    }
  } catch (...) {
    app_->Workbooks().remove(opened);
    throw;
  }
  book_ = &opened;
  workbook::installMacros(opened);
  workbook::runOpeningMacro(opened);
  return opened;
}

host::Workbook& AppSession::create(const std::string& path) {
  if (book()) close();
  ++openings_;
  host::Workbook& made = app_->Workbooks().Add(fileName(path));
  try {
    workbook::buildClassWorkbook(made);
    files_->saveWorkbook(made, path);
  } catch (...) {
    app_->Workbooks().remove(made);
    throw;
  }
  app_->Workbooks().remove(made);
  return open(path);
}

void AppSession::save() {
  host::Workbook* current = book();
  if (!current) return;
  files_->saveWorkbook(*current, current->path());
  current->Saved(true);
}

void AppSession::saveAs(const std::string& path) {
  host::Workbook* current = book();
  if (!current) return;
  files_->saveWorkbook(*current, path);
  current->setPath(path);
  current->Saved(true);
}

void AppSession::close() {
  if (host::Workbook* current = book()) current->Close(false);
  book_ = nullptr;
}

std::vector<std::string> AppSession::finishPrinting() {
  std::vector<std::string> lines;
  for (const print::PrintedOutput& printed : printService_->finish()) {
    if (printed.printer.empty())
      lines.push_back("已打印：" + printed.file.filename().string() + "（" + std::to_string(printed.pages) + " 页）");
    else
      lines.push_back("已送往打印机“" + printed.printer + "”（" + std::to_string(printed.pages) + " 页）");
  }
  return lines;
}

}  // namespace tallowin::app
