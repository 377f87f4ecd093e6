#include "entry/frmImportData.h"

#include <algorithm>

#include "frame/Convert.h"
#include "frame/Layout.h"
#include "frame/Skip.h"
#include "host/ColumnName.h"
#include "host/EngineCall.h"

namespace tallowin::entry {
namespace {

constexpr const char* kChooserTitle = "打开文件";
constexpr const char* kChooserFilter = "Excel工作簿(*.xls)|*.xls";
// The title row is stepped from 0 (no title row) to the add-in's last row.
constexpr int kTitleRowMax = layout::kLastRow;

bool isOpen(host::Application& app, const host::Workbook* book) {
  if (!book) return false;
  for (int i = 1; i <= app.Workbooks().Count(); ++i)
    if (&app.Workbooks()(i) == book) return true;
  return false;
}

// Column `col` of the source rows `top` to `bottom`.
std::vector<host::Variant> columnValues(host::Worksheet& sheet, int top, int bottom, int col) {
  std::vector<host::Variant> values;
  for (std::vector<host::Variant>& row : sheet.Range(sheet.Cells(top, col), sheet.Cells(bottom, col)).Values())
    values.push_back(std::move(row.front()));
  return values;
}

// Column ColOffset + 1 + the selected item's index.
int chosenColumn(const frmImportData::ListBox& list, int colOffset, const char* what) {
  if (!list.ListIndex || *list.ListIndex >= list.List.size())
    throw host::Error(host::kInvalidCall, std::string("没有选择") + what);
  return colOffset + 1 + static_cast<int>(*list.ListIndex);
}

// The import stopped: the teacher is told "操作有误！", the front end why.
ImportOutcome failed(const char* why) {
  host::MsgBox(std::string(kImportFailed), host::vbOKOnly);
  return {.result = ImportOutcome::Result::Failed, .reason = why};
}

}  // namespace

void frmImportData::UserForm_Initialize() {
  Caption = "导入成绩";
  fraCaption.Caption = "说明";
  lblPurpose.Caption = "用于从其它Excel文件导入本班学生的成绩。";
  lblSameNames.Caption = "（请确保学生姓名与“试卷分”中的姓名完全一致）";
  lblFileName.Caption = "选择文件";
  btnOpenFile.Caption = "浏览...";
  lblSheets.Caption = "选择工作表";
  lblTitleRow.Caption = "标题所在行";
  txtTitleRow.Text = "2";
  VScroll1 = {.Min = 0, .Max = kTitleRowMax, .Value = 2};
  lblName.Caption = "请选择姓名所在列";
  lblMark.Caption = "请选择成绩所在列";
  btnImport.Caption = "开始导入";
  btnClose.Caption = "关闭";
  frame::skipErrors([&] { classBook_ = &host::attach().ActiveWorkbook(); });
}

// ---- choosing the file and the sheet ----

void frmImportData::btnOpenFile_Click() {
  host::Application& app = host::attach();
  if (std::optional<std::string> chosen = app.fileDialog().openFile(kChooserTitle, kChooserFilter))
    txtFileName.Text = *chosen;
  if (txtFileName.Text.empty()) return;
  host::Workbook* opened = nullptr;
  try {
    opened = &app.Workbooks().Open(txtFileName.Text, true);
  } catch (const host::Error& e) {
    // The dialog stays with the file it had; the box says what is wrong with this one.
    txtFileName.Text = openSourceBook() ? openSourceBook()->FullName() : std::string();
    host::MsgBox(e.what(), host::vbExclamation);
    return;
  }
  closeSource();  // the file chosen before, when there was one
  SourceBook = opened;
  // The class workbook stays the one the teacher works in.
  frame::skipErrors([&] { classBook().Activate(); });
  CmbSheets.List.clear();
  for (int i = 1; i <= SourceBook->Sheets().Count(); ++i) CmbSheets.List.push_back(SourceBook->Sheets(i).Name());
  CmbSheets.ListIndex.reset();
  CmbSheets.Text.clear();
  if (CmbSheets.List.empty()) {
    listColumns();
    return;
  }
  CmbSheets.ListIndex = 0;
  CmbSheets.Text = CmbSheets.List.front();
  CmbSheets_Click();
}

void frmImportData::CmbSheets_Click() { listColumns(); }

void frmImportData::CmbSheets_Change() {
  const auto typed = std::find(CmbSheets.List.begin(), CmbSheets.List.end(), CmbSheets.Text);
  if (typed == CmbSheets.List.end()) {
    CmbSheets.ListIndex.reset();
    return;
  }
  const auto index = static_cast<std::size_t>(typed - CmbSheets.List.begin());
  if (CmbSheets.ListIndex == index) return;
  CmbSheets.ListIndex = index;
  CmbSheets_Click();
}

void frmImportData::txtTitleRow_Change() {
  frame::skipErrors([&] {
    const int typed = convert::toInt16(host::Variant(txtTitleRow.Text));
    if (typed >= VScroll1.Min && typed <= VScroll1.Max) VScroll1.Value = typed;
  });
  listColumns();
}

void frmImportData::VScroll1_Change() {
  setTitleRow(std::to_string(VScroll1.Value));
  focused = "txtTitleRow";
}

void frmImportData::setTitleRow(const std::string& text) {
  if (txtTitleRow.Text == text) return;  // an unchanged text raises no change
  txtTitleRow.Text = text;
  txtTitleRow_Change();
}

// Each step that fails is skipped and the next one runs: no source, a
// sheet that is not there or a title row that is no number leave the lists
// empty or list column letters.
void frmImportData::listColumns() {
  int t = 0;
  frame::skipErrors([&] { t = convert::toInt16(host::Variant(txtTitleRow.Text)); });
  int c = 0;
  host::Worksheet* sheet = nullptr;
  frame::skipErrors([&] {
    sheet = &sourceSheet();
    const host::Range used = sheet->UsedRange();
    ColOffset = convert::toInt16(used.Column() - 1);
    c = used.ColumnsCount();
  });
  lstName = {};
  lstMark = {};
  for (int i = 1; i <= c; ++i) {
    frame::skipErrors([&] {
      const int col = ColOffset + i;
      const std::string item = t == 0 ? "列" + host::columnName(col) : convert::valueText(sheet->Cells(t, col).Value());
      lstName.List.push_back(item);
      lstMark.List.push_back(item);
    });
  }
}

// ---- the import ----

ImportOutcome frmImportData::btnImport_Click() {
  try {
    // A refusal of the engine under the host fails the import as the host's does.
    return host::engineCall([&]() -> ImportOutcome {
      const ImportPlan plan = previewImport();
      if (host::MsgBox("你确实要将成绩导入到“" + plan.testName + "”考试之中吗？", host::vbYesNo) != host::vbYes)
        return {.result = ImportOutcome::Result::Cancelled};
      applyImport(classBook(), plan);
      host::MsgBox(closingMessage(plan), host::vbOKOnly);
      return {.result = ImportOutcome::Result::Imported, .counts = countImport(plan)};
    });
  } catch (const host::Error& e) {
    return failed(e.what());
  }
}

ImportPlan frmImportData::previewImport() {
  const int t = convert::toInt16(host::Variant(txtTitleRow.Text));
  if (t < 0) throw host::Error(host::kInvalidCall, "标题所在行不能小于 0");
  host::Worksheet& sheet = sourceSheet();
  const host::Range used = sheet.UsedRange();
  const int last = used.Row() + used.RowsCount() - 1;
  const int nameCol = chosenColumn(lstName, ColOffset, "姓名所在列");
  const int markCol = chosenColumn(lstMark, ColOffset, "成绩所在列");
  SourceColumns source;
  source.names = columnValues(sheet, t + 1, t + last, nameCol);
  source.marks = columnValues(sheet, t + 1, t + last, markCol);
  return planImport(classBook(), source);
}

// ---- closing ----

void frmImportData::btnClose_Click() {
  closeSource();
  frame::skipErrors([&] { host::attach().forms().Unload(*this); });
}

void frmImportData::UserForm_QueryClose(int& Cancel, int CloseMode) {
  (void)Cancel;
  (void)CloseMode;
  closeSource();  // the forms unload the dialog next
}

void frmImportData::UserForm_Terminate() { closeSource(); }

void frmImportData::closeSource() {
  frame::skipErrors([&] {
    if (host::Workbook* source = openSourceBook()) source->Close(false);
  });
  SourceBook = nullptr;
}

// ---- the workbooks ----

host::Workbook& frmImportData::classBook() const {
  if (!isOpen(host::attach(), classBook_)) throw host::Error(host::kObjectNotSet, "要导入成绩的班级工作簿已经关闭");
  return *classBook_;
}

host::Workbook* frmImportData::openSourceBook() const {
  return isOpen(host::attach(), SourceBook) ? SourceBook : nullptr;
}

host::Worksheet& frmImportData::sourceSheet() const {
  host::Workbook* source = openSourceBook();
  if (!source) throw host::Error(host::kObjectNotSet, "还没有选择要导入的文件");
  return source->Worksheets(CmbSheets.Text);
}

}  // namespace tallowin::entry
