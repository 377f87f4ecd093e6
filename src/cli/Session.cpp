#include "cli/Session.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/ModuleServices.h"
#include "cli/Modules.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "files/WorkbookFileService.h"
#include "host/PrintTarget.h"
#include "host/SettingsFile.h"
#include "workbook/ClassWorkbook.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

host::Settings settingsFor(const SessionOptions& options) {
  host::Settings settings = host::Settings::load(host::userSettingsFile());
  if (options.hostVersion) settings.readSetting("HostVersion", *options.hostVersion, "--host-version");
#ifdef TALLOWIN_BUILD_SOUND_FOLDER
  // Run from the build tree, the sounds are where the build made them.
  if (settings.soundFolderIsDefault() && !std::filesystem::is_directory(settings.soundFolder()))
    settings.readSetting("SoundFolder", TALLOWIN_BUILD_SOUND_FOLDER, "build");
#endif
  return settings;
}

// Key sounds and names through the sound server; TALLOWIN_SOUND=off keeps a
// run silent (scripts, tests) with the host's silent services.
bool soundIsOff() {
  const char* sound = std::getenv("TALLOWIN_SOUND");
  return sound && std::string_view(sound) == "off";
}

// The prompt service is shared by the application and the session.
struct NonOwning {
  void operator()(host::Prompts*) const {}
};

}  // namespace

std::optional<std::string> printToOption(const Arguments& args) {
  std::optional<std::string> target = args.last("--print-to");
  if (target && (target->empty() || host::isBarePrintTargetPrefix(*target)))
    throw UsageError("--print-to 缺少文件夹或打印机名：应写成 文件夹、pdf:文件夹 或 printer:打印机名");
  return target;
}

Session::Session(const SessionOptions& options, std::ostream& out, std::istream& in)
    : out_(out),
      promptsOwner_(std::make_unique<CliPrompts>(options.answers, out, in, options.interactive)),
      prompts_(promptsOwner_.get()),
      files_(std::make_shared<files::WorkbookFileService>()) {
  host::Services services;
  services.prompts = std::shared_ptr<host::Prompts>(prompts_, NonOwning{});
  services.files = files_;
  services.fileDialog = options.fileDialog;
  const host::Settings settings = settingsFor(options);
  // The print and sound modules are loaded when a command first prints or
  // plays, not here: most commands do neither. A run that names where to
  // print (--print-to) will print: its target is read now, and a folder named
  // there that is not there is refused before anything runs (the teacher's
  // folder is not made; the settings' folder and 打印 beside the workbook are).
  host::PrintTarget target = settings.printTarget();
  if (options.printTo && !options.printFile) {
    target = printModule().commandLineTarget(*options.printTo);
    if (target.kind == host::PrintTarget::Kind::PdfFolder)
      files::checkOutputFolder(*files::systemFileSystem(), target.place, "打印的 PDF 文件");
  }
  printer_ = std::make_shared<ModulePrinter>(PrintDestination{.file = options.printFile, .target = target});
  services.printer = printer_;
  if (!soundIsOff()) {
    sound_ = std::make_shared<ModuleSound>();
    services.sound = sound_;
    services.speech = sound_;
  }
  app_ = std::make_unique<host::Application>(settings, services);
  running_ = std::make_unique<host::RunningApplication>(*app_);
}

Session::~Session() {
  running_.reset();
  app_.reset();
}

// The file service is called directly, not through Workbooks.Open and
// Workbook.Save, so a file that cannot be read or written stays a file
// error (exit status 2) instead of the host's error 1004.
host::Workbook& Session::openBook(const std::string& path, files::ReadFor purpose) {
  requireFileName(path, "工作簿");
  host::Workbook& book = app_->Workbooks().Add(path);
  book.setPath(path);
  printer_->setWorkbookFolder(std::filesystem::absolute(path).parent_path());
  files_->openWorkbook(path, book, purpose);
  book.Saved(true);
  return book;
}

host::Workbook& Session::openToRead(const std::string& path) { return openBook(path, files::ReadFor::Looking); }

host::Workbook& Session::open(const std::string& path, bool runMacros) {
  host::Workbook& book = openBook(path, files::ReadFor::Changing);
  if (!workbook::isClassWorkbook(book)) {
    std::string missing;
    for (std::string_view name : workbook::missingSheets(book))
      missing += (missing.empty() ? "" : "、") + std::string(name);
    throw UsageError("“" + path + "”不是班级成绩工作簿：缺少工作表 " + missing);
  }
  if (runMacros) {
    workbook::installMacros(book);
    workbook::runOpeningMacro(book);
  }
  return book;
}

void Session::lockForChange(const std::string& path) {
  files::LockWait wait;
  wait.waiting = [this, path](const files::LockEntry& holder) {
    out_ << "“" << path << "”正被另一个程序使用（" << files::describeHolder(holder) << "），等它关闭……\n";
    out_.flush();
  };
  files_->lockForChange(path, wait);
}

host::Workbook& Session::openToChange(const std::string& path) {
  lockForChange(path);
  return open(path, true);
}

host::Workbook& Session::create(const std::string& path) {
  requireFileName(path, "工作簿");
  host::Workbook& book = app_->Workbooks().Add(path);
  workbook::buildClassWorkbook(book);
  book.setPath(path);
  return book;
}

void Session::save(host::Workbook& book) {
  files_->saveWorkbook(book, book.path());
  book.Saved(true);
}

void Session::finishPrinting(std::ostream& out) {
  for (const print::PrintedOutput& printed : printer_->finish()) {
    if (printed.printer.empty())
      out << "已打印：" << printed.file.string() << "（" << printed.pages << " 页）\n";
    else
      out << "已送往打印机“" << printed.printer << "”（" << printed.pages << " 页）\n";
  }
}

void Session::letSoundsEnd(std::chrono::milliseconds timeout) const {
  if (sound_) sound_->waitIdle(timeout);
}

std::optional<std::string> Session::takeSoundWarning() { return sound_ ? sound_->takeWarning() : std::nullopt; }

void Session::close(host::Workbook& book, bool save) {
  if (save) this->save(book);
  const std::string path = book.path();
  book.Close(false);
  files_->release(path);
}

}  // namespace tallowin::cli
