// The subcommands that do what the mouse does: control (a click on a button,
// an item chosen in a drop-down or list box, a scroll bar moved) and sheet
// (a tab renamed or deleted). Each goes through the user's path, so the
// workbook's events and the sheet guard run as they do for a teacher.
#include <charconv>
#include <ostream>

#include "cli/Cli.h"
#include "cli/RunSupport.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"
#include "host/Shapes.h"
#include "host/UserActions.h"

namespace tallowin::cli {
namespace {

bool isOpen(host::Application& app, const host::Workbook& book) {
  host::Workbooks& books = app.Workbooks();
  for (int i = 1; i <= books.Count(); ++i)
    if (&books(i) == &book) return true;
  return false;
}

// The control of that name on any sheet, with its sheet; UsageError when no
// sheet, or more than one, has it.
std::pair<host::Worksheet*, host::Shape*> controlNamed(host::Workbook& book, const std::string& name) {
  std::pair<host::Worksheet*, host::Shape*> found{nullptr, nullptr};
  for (int i = 1; i <= book.Worksheets().Count(); ++i) {
    host::Worksheet& sheet = book.Worksheets(i);
    host::Shape* shape = sheet.Shapes().find(name);
    if (!shape || shape->kind() == host::ShapeKind::Chart) continue;
    if (found.second)
      throw UsageError("工作表“" + found.first->Name() + "”和“" + sheet.Name() + "”上都有控件“" + name + "”");
    found = {&sheet, shape};
  }
  if (!found.second) throw UsageError("工作簿中没有控件“" + name + "”（tallowin inspect 列出各工作表的控件）");
  return found;
}

host::Worksheet& sheetNamed(host::Workbook& book, const std::string& name) {
  host::Worksheet* sheet = book.Worksheets().find(name);
  if (!sheet) throw UsageError("工作簿中没有工作表“" + name + "”");
  return *sheet;
}

int wholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) throw UsageError("--value 要一个整数：“" + text + "”");
  return value;
}

// Ends a run that changed the workbook as `run` does: a host error is told
// and what was done is kept; the boxes go to the transcript either way.
template <class Action>
int runAndSave(const Arguments& args, Io& io, const char* subcommand, Action action) {
  const std::string& path = args.positional[0];
  const auto transcript = transcriptOption(args, path);
  Session session(sessionOptions(args, io), io.out, io.in);
  host::Workbook* book = nullptr;
  int status = kDone;
  try {
    book = &session.openToChange(path);
    action(session, *book);
  } catch (const host::Error& e) {
    io.err << "tallowin " << subcommand << "：错误 " << e.number() << "：" << e.what() << "\n";
    status = kHostError;
  } catch (...) {
    writeTranscript(transcript, session.prompts(), path);
    throw;
  }
  writeTranscript(transcript, session.prompts(), path);
  if (book && isOpen(session.app(), *book)) {
    session.close(*book, true);
  } else if (book) {
    io.err << "tallowin " << subcommand << "：工作簿已被关闭，未保存。\n";
    status = kHostError;
  }
  return finishPrinting(session, io, subcommand) ? status : kHostError;
}

}  // namespace

int runControl(const Arguments& args, Io& io) {
  if (args.positional.size() != 2) throw UsageError("需要一个文件名和一个控件名");
  const auto value = args.last("--value");
  if (args.has("--click") == value.has_value()) throw UsageError("要给出 --click 或 --value 值 之一");
  const bool setsValue = value.has_value();
  const int number = setsValue ? wholeNumber(*value) : 0;
  return runAndSave(args, io, "control", [&](Session&, host::Workbook& book) {
    auto [sheet, control] = controlNamed(book, args.positional[1]);
    if (!control->Visible()) throw UsageError("控件“" + control->Name() + "”现在是隐藏的，点不到");
    // A control is clicked where it is seen: on the active sheet.
    if (!sheet->isActive()) sheet->Activate();
    const bool isButton = control->kind() == host::ShapeKind::CommandButton;
    if (setsValue && isButton) throw UsageError("“" + control->Name() + "”是按钮：用 --click");
    if (!setsValue && !isButton) throw UsageError("“" + control->Name() + "”不是按钮：用 --value 值");
    if (setsValue)
      control->userSetValue(number);
    else
      control->userClick();
  });
}

// "--rename OLD NEW": the option takes OLD, and NEW stays among the
// positional arguments, after the file.
int runSheet(const Arguments& args, Io& io) {
  const auto renamed = args.last("--rename");
  const auto deleted = args.last("--delete");
  const bool renaming = renamed && !deleted && args.positional.size() == 2;
  const bool deleting = deleted && !renamed && args.positional.size() == 1;
  if (!renaming && !deleting)
    throw UsageError("要写成 tallowin sheet 文件 --rename 原名 新名，或 tallowin sheet 文件 --delete 名称");
  return runAndSave(args, io, "sheet", [&](Session& session, host::Workbook& book) {
    host::UserActions user(session.app());
    host::Worksheet& sheet = sheetNamed(book, deleting ? *deleted : *renamed);
    if (deleting) {
      user.deleteSheet(sheet);
      return;
    }
    user.renameSheet(sheet, args.positional[1]);
    // The sheet guard gives a sheet the add-in needs its name back.
    if (sheet.Name() != args.positional[1]) io.out << "工作表“" << sheet.Name() << "”是程序必需的，名称没有改动。\n";
  });
}

}  // namespace tallowin::cli
