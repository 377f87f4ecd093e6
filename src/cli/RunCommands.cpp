// The subcommands that open a workbook and change it: new, set, run.
#include <filesystem>
#include <ostream>

#include "cli/CellArgument.h"
#include "cli/Cli.h"
#include "cli/DialogSubcommands.h"
#include "cli/MenuEntry.h"
#include "cli/RunSupport.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"
#include "frame/MacroTable.h"
#include "host/Forms.h"
#include "host/UserActions.h"
#include "workbook/AddIn.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

// "clsOneKey.OneKey", an OnAction name of the menu, or the caption of a
// menu entry ("增加考试", "导入成绩(&I)...") when one entry has it.
void runOneMacro(host::Workbook& book, const std::string& macro) {
  const auto dot = macro.find('.');
  if (dot != std::string::npos && macro.rfind("cls", 0) == 0) {
    workbook::addIn().call("Tallowin." + macro.substr(0, dot), macro.substr(dot + 1));
    return;
  }
  if (!frame::findMacro(macro) && macro != "help") {
    if (const std::string byCaption = menuMacroFor(book.Application(), macro); !byCaption.empty()) {
      workbook::runMacro(book, byCaption);
      return;
    }
  }
  workbook::runMacro(book, macro);
}

// A dialog the macro left open cannot be used from here: it is closed, and
// the teacher is told which subcommand does its work.
void refuseOpenDialogs(host::Application& app) {
  for (const DialogSubcommand& dialog : kDialogSubcommands) {
    host::UserForm* form = app.forms().find(dialog.form);
    if (!form) continue;
    app.forms().Unload(*form);
    throw UsageError("“" + std::string(dialog.caption) + "”是一个对话框，要在窗口中使用；在命令行中请用 tallowin " +
                     std::string(dialog.subcommand) + "（见 tallowin " + std::string(dialog.subcommand) +
                     " --help），工作簿未保存");
  }
}

}  // namespace

int runNew(const Arguments& args, Io& io) {
  if (args.positional.size() != 1) throw UsageError("需要一个文件名");
  const std::string& path = args.positional[0];
  Session session(sessionOptions(args, io), io.out, io.in);
  session.lockForChange(path);
  std::error_code unknown;
  if (std::filesystem::exists(path, unknown) && !args.has("--force"))
    throw UsageError("文件“" + path + "”已存在；要覆盖它请加 --force");
  host::Workbook& book = session.create(path);
  session.save(book);
  io.out << "已新建班级成绩工作簿：" << path << "\n";
  return kDone;
}

int runSet(const Arguments& args, Io& io) {
  if (args.positional.size() < 2) throw UsageError("需要一个文件名和至少一个 工作表!单元格=值");
  struct Edit {
    CellArgument cell;
    std::string text;
  };
  std::vector<Edit> edits;
  for (std::size_t i = 1; i < args.positional.size(); ++i) {
    const std::string& item = args.positional[i];
    const auto eq = item.find('=');
    if (eq == std::string::npos) throw UsageError("要写成 工作表!单元格=值：“" + item + "”");
    edits.push_back({parseCellArgument(item.substr(0, eq)), item.substr(eq + 1)});
  }
  Session session(sessionOptions(args, io), io.out, io.in);
  host::Workbook& book = session.openToChange(args.positional[0]);
  host::UserActions user(session.app());
  const auto notation = args.has("--r1c1") ? engine::Notation::R1C1 : engine::Notation::A1;
  for (const Edit& edit : edits) {
    const host::Range cell = resolve(book, edit.cell);
    const auto result = user.typeIn(cell.Worksheet(), cell.topLeft(), edit.text, notation);
    if (result == host::TypedResult::Declined)
      io.out << edit.cell.sheet << "!" << edit.cell.address << "：输入没有保留\n";
  }
  session.close(book, true);
  return kDone;
}

int runRun(const Arguments& args, Io& io) {
  if (args.positional.size() < 2) throw UsageError("需要一个文件名和至少一个宏");
  const std::string& path = args.positional[0];
  // Refused before anything runs, rather than after the macros' work.
  const auto transcript = transcriptOption(args, path);
  Session session(sessionOptions(args, io), io.out, io.in);
  const bool save = !args.has("--no-save");
  host::Workbook* book = nullptr;
  try {
    book = save ? &session.openToChange(path) : &session.open(path, true);
    for (std::size_t i = 1; i < args.positional.size(); ++i) {
      runOneMacro(*book, args.positional[i]);
      refuseOpenDialogs(session.app());
    }
  } catch (const host::Error& e) {
    // The workbook keeps what was done, as a teacher who saves after the error would.
    writeTranscript(transcript, session.prompts(), path);
    io.err << "tallowin run：错误 " << e.number() << "：" << e.what() << "\n";
    if (book) session.close(*book, save);
    finishPrinting(session, io, "run");
    return kHostError;
  } catch (...) {
    writeTranscript(transcript, session.prompts(), path);
    throw;
  }
  writeTranscript(transcript, session.prompts(), path);
  session.close(*book, save);
  return finishPrinting(session, io, "run") ? kDone : kHostError;
}

}  // namespace tallowin::cli
