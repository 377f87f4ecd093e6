#include "cli/Session.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/Arguments.h"
#include "files/WorkbookFileService.h"
#include "host/EspeakSpeech.h"
#include "host/PrintTarget.h"
#include "host/PulseSound.h"
#include "host/SettingsFile.h"
#include "print/PdfPrinter.h"
#include "print/PrintService.h"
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
// run silent (scripts, tests).
void addSoundServices(host::Services& services) {
  const char* sound = std::getenv("TALLOWIN_SOUND");
  if (sound && std::string_view(sound) == "off") return;  // the host's silent ones
  auto output = std::make_shared<host::PulseSound>();
  services.sound = output;
  services.speech = std::make_shared<host::EspeakSpeech>(output);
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
    : promptsOwner_(std::make_unique<CliPrompts>(options.answers, out, in, options.interactive)),
      prompts_(promptsOwner_.get()),
      files_(std::make_shared<files::WorkbookFileService>()) {
  host::Services services;
  services.prompts = std::shared_ptr<host::Prompts>(prompts_, NonOwning{});
  services.files = files_;
  services.fileDialog = options.fileDialog;
  const host::Settings settings = settingsFor(options);
  if (options.printFile) {
    printer_ = print::PdfPrinter::toFile(*options.printFile);
  } else {
    printService_ = std::make_shared<print::PrintService>(options.printTo ? print::commandLineTarget(*options.printTo)
                                                                          : settings.printTarget());
    printer_ = printService_;
  }
  services.printer = printer_;
  addSoundServices(services);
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
host::Workbook& Session::open(const std::string& path, bool runMacros) {
  requireFileName(path, "工作簿");
  host::Workbook& book = app_->Workbooks().Add(path);
  book.setPath(path);
  if (printService_) printService_->setWorkbookFolder(std::filesystem::absolute(path).parent_path());
  files_->openWorkbook(path, book);
  book.Saved(true);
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

void Session::close(host::Workbook& book, bool save) {
  if (save) this->save(book);
  book.Close(false);
}

}  // namespace tallowin::cli
