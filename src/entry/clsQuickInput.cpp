#include "entry/clsQuickInput.h"

#include <string>

#include "entry/frmSpeakNum.h"
#include "frame/LayoutCells.h"
#include "host/ColumnName.h"
#include "host/Host.h"

namespace tallowin::entry {
namespace {

const host::Variant kOn(1.0);
const host::Variant kOff{std::string()};

bool highlightIsOn(host::Workbook& book) { return layout::settings(book).Range(layout::kHighlightFlag).Value() == kOn; }

}  // namespace

void clsQuickInput::HideStu() {
  host::Workbook& book = host::attach().ActiveWorkbook();
  layout::settings(book).Range(layout::kHideFlag).Value(kOn);
  layout::sheet(book, layout::kRawScore).Select();
}

void clsQuickInput::unHideStu() {
  host::Workbook& book = host::attach().ActiveWorkbook();
  layout::settings(book).Range(layout::kHideFlag).Value(kOff);
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  raw.Select();
  raw.Rows().Hidden(false);
}

void clsQuickInput::LockNameCol() {
  host::Application& app = host::attach();
  host::Worksheet& raw = layout::sheet(app.ActiveWorkbook(), layout::kRawScore);
  raw.Select();
  raw.Columns("C:C").Select();
  app.ActiveWindow().FreezePanes(true);  // the columns left of C, and no rows
  raw.Cells(layout::kFirstStudentRow, layout::kNameCol).Select();
}

void clsQuickInput::unLockNameCol() {
  host::Application& app = host::attach();
  layout::sheet(app.ActiveWorkbook(), layout::kRawScore).Select();
  app.ActiveWindow().FreezePanes(false);
}

void clsQuickInput::LightRow() {
  layout::settings(host::attach().ActiveWorkbook()).Range(layout::kHighlightFlag).Value(kOn);
}

void clsQuickInput::unLightRow() {
  layout::settings(host::attach().ActiveWorkbook()).Range(layout::kHighlightFlag).Value(kOff);
}

void clsQuickInput::LightDispRow(const host::Range& Target) {
  (void)Target;
  host::Application& app = host::attach();
  if (!highlightIsOn(app.ActiveWorkbook())) return;  // 1.
  const host::Range active = app.ActiveCell();       // 2.
  const int r = active.Row();
  const int c = active.Column();
  if (r != 1 && c != 1) {  // 3.
    const std::string row = std::to_string(r);
    app.ScreenUpdating(false);
    app.Range(row + ":" + row + "," + host::columnName(c) + row).Select();
    app.ScreenUpdating(true);
  }
  app.Cells(r, c).Activate();  // 4.
}

void clsQuickInput::SpeakNum() {
  host::Application& app = host::attach();
  layout::sheet(app.ActiveWorkbook(), layout::kRawScore).Select();
  app.ScreenUpdating(false);
  app.forms().Show<frmSpeakNum>();
}

}  // namespace tallowin::entry
