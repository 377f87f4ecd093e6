#include "app/AppSession.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/RecoveryCopy.h"
#include "app/WindowPrinting.h"
#include "cli/ModuleServices.h"
#include "files/WorkbookFileService.h"
#include "host/SettingsFile.h"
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
  printer_ = std::make_shared<WindowPrinter>(settings.printTarget());
  host::Services services;
  services.prompts = std::move(prompts);
  services.files = files_;
  services.printer = printer_;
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

namespace {

// Reads a class workbook file into a new workbook of the application; it
// is removed again when the file cannot be read or is no class workbook.
// The file service is called directly, as the command line calls it, so a
// file that cannot be read stays a file error with its own reason.
host::Workbook& readClassWorkbook(host::Application& app, files::WorkbookFileService& files, const std::string& file,
                                  const std::string& path) {
  host::Workbook& opened = app.Workbooks().Add(fileName(path));
  try {
    opened.setPath(path);
    files.openWorkbook(file, opened);
    opened.Saved(true);
    if (!workbook::isClassWorkbook(opened)) {
      std::string missing;
      for (std::string_view name : workbook::missingSheets(opened))
        missing += (missing.empty() ? "" : "、") + std::string(name);
      throw RefusedFile("“" + fileName(path) + "”不是班级成绩工作簿：缺少工作表 " + missing);
    }
  } catch (...) {
    app.Workbooks().remove(opened);
    throw;
  }
  return opened;
}

}  // namespace

host::Workbook& AppSession::open(const std::string& path, const RecoveryChoice& useRecovery) {
  close();
  ++openings_;
  files_->lockForChange(path);
  lockedPath_ = path;
  return openLocked(path, useRecovery);
}

host::Workbook& AppSession::openLocked(const std::string& path, const RecoveryChoice& useRecovery) {
  bool recovered = false;
  try {
    printer_->setWorkbookFolder(std::filesystem::absolute(path).parent_path());
    host::Workbook* opened = &readClassWorkbook(*app_, *files_, path, path);
    const std::string recovery = recoveryPathFor(path);
    if (std::filesystem::exists(recovery)) {
      if (useRecovery && useRecovery(path)) {
        // The workbook file was read first, so a save checks it against
        // what is on disk as after any opening.
        app_->Workbooks().remove(*opened);
        opened = &readClassWorkbook(*app_, *files_, recovery, path);
        recovered = true;
      } else {
        removeRecoveryCopy(path);
      }
    }
    book_ = opened;
  } catch (...) {
    files_->release(path);
    lockedPath_.clear();
    throw;
  }
  workbook::installMacros(*book_);
  workbook::runOpeningMacro(*book_);
  // Start-up counts the workbook unchanged; recovered work is a change not
  // yet saved into the workbook.
  if (recovered) book_->Saved(false);
  return *book_;
}

// The lock comes first here too: a file another program has open is not
// written over by a new workbook.
host::Workbook& AppSession::create(const std::string& path) {
  close();
  ++openings_;
  files_->lockForChange(path);
  lockedPath_ = path;
  host::Workbook& made = app_->Workbooks().Add(fileName(path));
  try {
    workbook::buildClassWorkbook(made);
    files_->saveWorkbook(made, path);
  } catch (...) {
    app_->Workbooks().remove(made);
    files_->release(path);
    lockedPath_.clear();
    throw;
  }
  app_->Workbooks().remove(made);
  return openLocked(path, {});
}

void AppSession::save() {
  host::Workbook* current = book();
  if (!current) return;
  files_->saveWorkbook(*current, current->path());
  current->Saved(true);
  removeRecoveryCopy(current->path());
}

void AppSession::saveAs(const std::string& path) {
  host::Workbook* current = book();
  if (!current) return;
  if (path != lockedPath_) files_->lockForChange(path);
  try {
    files_->saveWorkbook(*current, path);
  } catch (...) {
    if (path != lockedPath_) files_->release(path);
    throw;
  }
  if (path != lockedPath_) {
    files_->release(lockedPath_);
    removeRecoveryCopy(lockedPath_);
    lockedPath_ = path;
  }
  current->setPath(path);
  current->Saved(true);
  removeRecoveryCopy(path);
}

void AppSession::writeRecoveryCopy() {
  host::Workbook* current = book();
  if (current && !current->Saved()) app::writeRecoveryCopy(*current);
}

// A workbook a command closed (the sheet guard does) keeps its recovery
// copy: it holds the teacher's latest work, offered when it is opened again.
void AppSession::close() {
  host::Workbook* current = book();
  if (current) current->Close(false);
  book_ = nullptr;
  if (lockedPath_.empty()) return;
  if (current) removeRecoveryCopy(lockedPath_);
  files_->release(lockedPath_);
  lockedPath_.clear();
}

std::vector<std::string> AppSession::finishPrinting() {
  std::vector<std::string> lines;
  for (const print::PrintedOutput& printed : printer_->finish()) {
    if (printed.printer.empty())
      lines.push_back("已打印：" + printed.file.filename().string() + "（" + std::to_string(printed.pages) + " 页）");
    else
      lines.push_back("已送往打印机“" + printed.printer + "”（" + std::to_string(printed.pages) + " 页）");
  }
  return lines;
}

}  // namespace tallowin::app
