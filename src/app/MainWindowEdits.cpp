// The window's 编辑 menu over cells: clearing, cutting, copying and pasting
// through the host's user actions, each remembered by the undo list, and
// undoing and redoing them.
#include <algorithm>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/ClipboardText.h"
#include "app/MainWindow.h"
#include "host/UserActions.h"

namespace tallowin::app {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void MainWindow::clearSelection() {
  perform([&] {
    host::Worksheet* sheet = activeSheet();
    if (!sheet) return;
    const host::Range cells(*sheet, sheet->view().selection);
    undoList_.record(*sheet, {cells.areas().begin(), cells.areas().end()},
                     [&] { host::UserActions(session_.app()).clearContents(*sheet, cells); });
  });
}

// Cut as the desktop's spreadsheets do it: the cells are copied and cleared
// at once, so what was cut can be pasted anywhere, and Ctrl+Z brings it back.
void MainWindow::cutSelection() {
  perform([&] {
    host::Worksheet* sheet = activeSheet();
    if (!sheet) return;
    const host::Range cells(*sheet, sheet->view().selection);
    copySelection();
    undoList_.record(*sheet, {cells.areas().begin(), cells.areas().end()},
                     [&] { host::UserActions(session_.app()).clearContents(*sheet, cells); });
  });
}

// The host's copy, and the same cells on the system clipboard for other
// programs, as tab-separated text and as an HTML table.
void MainWindow::copySelection() {
  host::Worksheet* sheet = activeSheet();
  if (!sheet) return;
  const host::Range cells(*sheet, sheet->view().selection);
  cells.Copy();
  copiedText_ = tabSeparatedText(*sheet, cells.area());
  auto* copied = new QMimeData;  // the clipboard takes it
  copied->setText(qt(copiedText_));
  copied->setHtml(qt(htmlTable(*sheet, cells.area())));
  QGuiApplication::clipboard()->setMimeData(copied);
}

// What this window copied is pasted by the host, with its formats; text
// another program put on the clipboard (marks from another spreadsheet) is
// typed in cell by cell from the active cell, each entry through the
// user-edit path, so each is validated and the change macros run.
void MainWindow::pasteClipboard() {
  perform([&] {
    host::Worksheet* sheet = activeSheet();
    if (!sheet) return;
    host::UserActions user(session_.app());
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    if (text.empty() || (session_.app().CutCopyMode() != 0 && text == copiedText_)) {
      const host::Range target = user.pasteTarget(*sheet);
      undoList_.record(*sheet, {target.areas().begin(), target.areas().end()}, [&] { user.paste(*sheet); });
      return;
    }
    const std::vector<std::vector<std::string>> rows = readTabSeparated(text);
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    const engine::CellPos from = sheet->view().activeCell;
    const engine::Area area{from.row, from.col,
                            static_cast<std::int32_t>(std::min<std::int64_t>(
                                from.row + static_cast<std::int64_t>(rows.size()) - 1, engine::kMaxRows)),
                            static_cast<std::int32_t>(std::min<std::int64_t>(
                                from.col + static_cast<std::int64_t>(width) - 1, engine::kMaxCols))};
    undoList_.record(*sheet, {area}, [&] {
      for (std::int32_t r = area.top; r <= area.bottom; ++r) {
        const auto& row = rows[static_cast<std::size_t>(r - area.top)];
        for (std::int32_t c = area.left; c <= area.right && static_cast<std::size_t>(c - area.left) < row.size(); ++c)
          user.typeIn(*sheet, {r, c}, pastedEntry(row[static_cast<std::size_t>(c - area.left)]));
      }
    });
    user.select(*sheet, {area}, from);
  });
}

void MainWindow::undoEntry() {
  if (grid_->editing()) return grid_->cancelEntry();
  perform([&] {
    host::Workbook* book = session_.book();
    if (book && undoList_.canUndo() && !undoList_.undo(*book)) note_ = "这些单元格已被改动，不能再撤销。";
  });
}

void MainWindow::redoEntry() {
  perform([&] {
    host::Workbook* book = session_.book();
    if (book && undoList_.canRedo() && !undoList_.redo(*book)) note_ = "这些单元格已被改动，不能再重做。";
  });
}

}  // namespace tallowin::app
