// tallowin import: the terminal's front end of the dialog "导入成绩". It
// drives the dialog's model as a teacher would: the menu entry, the file
// chooser answered with the source, the sheet, the title row, the name and
// mark columns picked by the texts the lists show, "开始导入", the question
// answered from --answer, "关闭"; then it saves the class workbook when the
// import says marks were written.
#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/Cli.h"
#include "cli/Session.h"
#include "cli/Subcommands.h"
#include "cli/ValueText.h"
#include "engine/Address.h"
#include "entry/frmImportData.h"
#include "host/FileDialog.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

using entry::frmImportData;

std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "“" : "、“") + item + "”";
  return out.empty() ? "（列表是空的）" : out;
}

// The index of the item that reads `text`; a usage error when none or two do.
std::size_t itemNamed(const std::vector<std::string>& items, const std::string& text, const std::string& what) {
  const auto first = std::find(items.begin(), items.end(), text);
  if (first == items.end()) throw UsageError(what + "里没有“" + text + "”。可选的有：" + listed(items));
  if (std::find(first + 1, items.end(), text) != items.end())
    throw UsageError(what + "里有不止一项“" + text + "”：请用 --title-row 0，按“列A”“列B”这样的列名来选");
  return static_cast<std::size_t>(first - items.begin());
}

// Columns of the terminal a text takes: two for Chinese and other wide letters.
std::size_t displayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    width += length >= 3 ? 2 : 1;
    i += length;
  }
  return width;
}

void printTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows)
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (widths.size() <= c) widths.push_back(0);
      widths[c] = std::max(widths[c], displayWidth(row[c]));
    }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line += std::string(widths[c] - displayWidth(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
}

// Student by student: the mark now, the mark the import would write, and
// why a student would be left as is.
void printPreview(std::ostream& out, const entry::ImportPlan& plan, const frmImportData& form) {
  out << "导入预览（不写入任何内容）：源文件“" << form.txtFileName.Text << "”工作表“" << form.CmbSheets.Text
      << "”，导入到考试“" << plan.testName << "”（试卷分 " << engine::columnName(plan.column) << " 列）\n";
  std::vector<std::vector<std::string>> rows{{"行", "姓名", "当前成绩", "导入成绩", "标记"}};
  for (const entry::StudentImport& s : plan.students)
    rows.push_back({std::to_string(s.row), tableText(s.name), tableText(s.current),
                    s.imported() ? tableText(*s.source) : "", entry::flagText(s.flag)});
  printTable(out, rows);
  const entry::ImportCounts counts = entry::countImport(plan);
  out << "共 " << plan.students.size() << " 名学生：将导入 " << counts.imported << " 名；源中无此人 " << counts.missing
      << " 名；仅在去掉空格或全角字符后相同 " << counts.looseOnly << " 名；因重名不导入 " << counts.ambiguous
      << " 名。\n";
}

// The dialog as the terminal shows it once the columns are chosen.
void showDialog(std::ostream& out, const frmImportData& form) {
  const auto chosen = [](const frmImportData::ListBox& list) {
    return list.ListIndex ? list.List[*list.ListIndex] : std::string("（未选）");
  };
  out << "【" << form.Caption << "】" << form.lblFileName.Caption << "：" << form.txtFileName.Text << "\n"
      << "  " << form.lblSheets.Caption << "：" << form.CmbSheets.Text << "（共有 " << listed(form.CmbSheets.List)
      << "）\n"
      << "  " << form.lblTitleRow.Caption << "：" << form.txtTitleRow.Text << "\n"
      << "  列：" << listed(form.lstName.List) << "\n"
      << "  " << form.lblName.Caption << "：" << chosen(form.lstName) << "；" << form.lblMark.Caption << "："
      << chosen(form.lstMark) << "\n";
}

}  // namespace

int runImport(const Arguments& args, Io& io) {
  if (args.positional.size() != 1) throw UsageError("需要一个班级工作簿的文件名");
  const auto source = args.lastFile("--from");
  const auto nameItem = args.last("--name-col");
  const auto markItem = args.last("--mark-col");
  if (!source) throw UsageError("需要 --from 源文件");
  if (!nameItem) throw UsageError("需要 --name-col：姓名所在列，写成列表中显示的文字（如 姓名、列B）");
  if (!markItem) throw UsageError("需要 --mark-col：成绩所在列，写成列表中显示的文字（如 语文、列C）");
  const bool preview = args.has("--preview");

  SessionOptions options;
  options.answers = args.all("--answer");
  options.interactive = io.interactive;
  auto chooser = std::make_shared<host::ScriptedFileDialog>(std::vector<std::optional<std::string>>{*source});
  options.fileDialog = chooser;
  Session session(options, io.out, io.in);
  // A preview writes nothing, so it does not keep others from the workbook.
  host::Workbook& book = preview ? session.open(args.positional[0], true) : session.openToChange(args.positional[0]);

  workbook::runMacro(book, "btnImportData_Click");
  auto* form = dynamic_cast<frmImportData*>(session.app().forms().find(frmImportData::kName));
  if (!form) throw host::Error(host::kRefused, "“导入成绩”对话框没有打开");
  // Whatever happens next, the dialog is closed as the teacher would close it.
  struct Closing {
    frmImportData& form;
    ~Closing() { form.btnClose_Click(); }
  } closing{*form};

  form->btnOpenFile_Click();
  if (!form->SourceBook) {
    io.err << "tallowin import：无法打开源文件“" << *source << "”，未保存。\n";
    return kUsageError;
  }
  // What the reader could not keep as it was (a formula's stored result
  // taken, the 1904 date system), so the teacher knows what the marks are.
  for (const std::string& note : form->SourceBook->openNotes()) io.out << "源文件：" << note << "\n";
  if (const auto sheet = args.last("--sheet")) {
    form->CmbSheets.ListIndex = itemNamed(form->CmbSheets.List, *sheet, "源文件的工作表");
    form->CmbSheets.Text = *sheet;
    form->CmbSheets_Click();
  }
  if (const auto titleRow = args.last("--title-row")) {
    form->txtTitleRow.Text = *titleRow;
    form->txtTitleRow_Change();
  }
  form->lstName.ListIndex = itemNamed(form->lstName.List, *nameItem, "姓名所在列的列表");
  form->lstMark.ListIndex = itemNamed(form->lstMark.List, *markItem, "成绩所在列的列表");
  showDialog(io.out, *form);

  if (preview) {
    try {
      printPreview(io.out, form->previewImport(), *form);
    } catch (const host::Error& e) {
      io.err << "tallowin import：" << entry::kImportFailed << e.what() << "\n";
      return kHostError;
    }
    session.close(book, false);
    return kDone;
  }

  const entry::ImportOutcome outcome = form->btnImport_Click();
  session.close(book, outcome.marksWritten());
  switch (outcome.result) {
    case entry::ImportOutcome::Result::Failed:
      io.err << "tallowin import：" << entry::kImportFailed << outcome.reason << "\n未保存。\n";
      return kHostError;
    case entry::ImportOutcome::Result::Cancelled: io.out << "没有导入，工作簿未改动。\n"; break;
    case entry::ImportOutcome::Result::Imported:
      if (!outcome.marksWritten()) io.out << "没有写入任何成绩，工作簿未改动。\n";
      break;
  }
  return kDone;
}

}  // namespace tallowin::cli
