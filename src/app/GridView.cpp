#include "app/GridView.h"

#include <algorithm>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/CellContent.h"
#include "app/ControlMouse.h"
#include "app/InCellList.h"
#include "app/KeyMoves.h"
#include "app/ShapePainting.h"
#include "app/SheetImage.h"
#include "host/Shapes.h"
#include "host/UserActions.h"
#include "print/FontMap.h"

namespace tallowin::app {
namespace {

engine::Area spanning(engine::CellPos a, engine::CellPos b) {
  return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}

const QColor kHeadingFill(240, 240, 240);
const QColor kHeadingSelected(210, 222, 240);
const QColor kHeadingLine(190, 190, 190);
const QColor kSelectionFill(40, 100, 200, 45);
const QColor kSelectionEdge(30, 90, 60);
const QColor kFrozenLine(90, 90, 90);

bool rowSelected(const host::SheetView& view, std::int32_t row) {
  return std::any_of(view.selection.begin(), view.selection.end(),
                     [&](const engine::Area& a) { return a.top <= row && row <= a.bottom; });
}

bool columnSelected(const host::SheetView& view, std::int32_t column) {
  return std::any_of(view.selection.begin(), view.selection.end(),
                     [&](const engine::Area& a) { return a.left <= column && column <= a.right; });
}

// The shown row or column nearest to a pixel position, for a drag past the edge.
std::int32_t nearest(const ViewAxis& axis, double pixel) {
  if (const auto at = axis.at(pixel)) return *at;
  if (axis.indices.empty()) return 1;
  return pixel < axis.edges.front() ? axis.indices.front() : axis.indices.back();
}

}  // namespace

bool CellEditor::event(QEvent* event) {
  // Tab ends the entry and moves right instead of moving the focus.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      if (onCommit)
        onCommit(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? EntryMove::Right
                                                                                      : EntryMove::Left);
      return true;
    }
  }
  return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (onCommit) onCommit(shift ? EntryMove::Up : EntryMove::Down);
      return;
    case Qt::Key_Escape:
      if (onCancel) onCancel();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!arrowsEnd) break;
      if (onCommit) {
        const int key = event->key();
        onCommit(key == Qt::Key_Up     ? EntryMove::Up
                 : key == Qt::Key_Down ? EntryMove::Down
                 : key == Qt::Key_Left ? EntryMove::Left
                                       : EntryMove::Right);
      }
      return;
    default: break;
  }
  QLineEdit::keyPressEvent(event);
}

void GridHost::clearSelection() {
  perform([&] {
    if (host::Worksheet* sheet = activeSheet())
      host::UserActions(sheet->Parent().Application())
          .clearContents(*sheet, host::Range(*sheet, sheet->view().selection));
  });
}

GridView::GridView(GridHost& host, QWidget* parent) : QWidget(parent), host_(host), editor_(new CellEditor(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setMouseTracking(false);
  setMinimumSize(320, 200);
  editor_->hide();
  editor_->setFrame(false);
  editor_->onCommit = [this](EntryMove move) { commitEntry(editor_->text(), move); };
  editor_->onCancel = [this] { cancelEntry(); };
  connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (editor_->isVisible()) host_.editingChanged(text);
  });
}

void GridView::setZoom(int percent) {
  if (editing()) cancelEntry();
  pixelsPerPoint_ = 96.0 / 72.0 * std::clamp(percent, 10, 400) / 100.0;
  update();
}

std::optional<SheetGeometry> GridView::geometry() {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return std::nullopt;
  return SheetGeometry(*sheet, QSizeF(size()), pixelsPerPoint_);
}

void GridView::showCell(engine::CellPos pos) {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return;
  sheet->view().scrollTopLeft = scrollToShow(*sheet, pos, QSizeF(size()), pixelsPerPoint_);
  update();
}

// ---- painting ----

void GridView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) {
    painter.fillRect(rect(), palette().window());
    painter.drawText(rect(), Qt::AlignCenter, "没有打开的班级工作簿");
    return;
  }
  // A command that switched screen updating off is still at work: the
  // screen keeps what it showed before it.
  if (!sheet->Parent().Application().ScreenUpdating() && lastCells_.size() == size()) {
    painter.drawImage(0, 0, lastCells_);
    return;
  }
  // Painting runs outside any user action: a failure here is told on the
  // grid rather than ending the program.
  try {
    const SheetGeometry geometry(*sheet, QSizeF(size()), pixelsPerPoint_);
    QImage frame = cells_->paint(*sheet, geometry);
    {
      QPainter over(&frame);
      paintSelection(over, geometry, *sheet);
    }
    paintShapes(frame, *sheet, geometry);
    {
      QPainter over(&frame);
      paintInCellListArrow(over, geometry, *sheet);
      paintHeadings(over, geometry, *sheet);
    }
    painter.drawImage(0, 0, frame);
    lastCells_ = std::move(frame);
  } catch (const std::exception& e) {
    painter.fillRect(rect(), palette().window());
    painter.drawText(rect(), Qt::AlignCenter, QString("这张工作表现在无法显示：") + e.what());
  }
}

void GridView::paintHeadings(QPainter& painter, const SheetGeometry& geometry, const host::Worksheet& sheet) {
  const host::SheetView& view = sheet.view();
  const ViewAxis& rows = geometry.rows();
  const ViewAxis& columns = geometry.columns();
  painter.setPen(kHeadingLine);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  painter.fillRect(QRectF(0, 0, width(), kColumnHeadingHeight), kHeadingFill);
  const double headingWidth = geometry.rowHeadingWidth();
  painter.fillRect(QRectF(0, 0, headingWidth, height()), kHeadingFill);
  for (std::size_t j = 0; j < columns.indices.size(); ++j) {
    const QRectF box(QPointF(columns.edges[j], 0), QPointF(columns.edges[j + 1], kColumnHeadingHeight));
    if (columnSelected(view, columns.indices[j])) painter.fillRect(box, kHeadingSelected);
    painter.setPen(kHeadingLine);
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(engine::columnName(columns.indices[j])));
  }
  for (std::size_t i = 0; i < rows.indices.size(); ++i) {
    const QRectF box(QPointF(0, rows.edges[i]), QPointF(headingWidth, rows.edges[i + 1]));
    if (rowSelected(view, rows.indices[i])) painter.fillRect(box, kHeadingSelected);
    painter.setPen(kHeadingLine);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString::number(rows.indices[i]));
  }
  painter.setPen(kHeadingLine);
  painter.drawLine(QPointF(0, kColumnHeadingHeight - 0.5), QPointF(width(), kColumnHeadingHeight - 0.5));
  painter.drawLine(QPointF(headingWidth - 0.5, 0), QPointF(headingWidth - 0.5, height()));
  // The edges of frozen panes.
  painter.setPen(QPen(kFrozenLine, 1));
  if (rows.frozenCount > 0) painter.drawLine(QPointF(0, rows.frozenEnd()), QPointF(width(), rows.frozenEnd()));
  if (columns.frozenCount > 0)
    painter.drawLine(QPointF(columns.frozenEnd(), 0), QPointF(columns.frozenEnd(), height()));
}

void GridView::paintSelection(QPainter& painter, const SheetGeometry& geometry, const host::Worksheet& sheet) {
  const host::SheetView& view = sheet.view();
  std::vector<engine::Area> areas = view.selection;
  if (drag_ != DragKind::None) {
    if (!dragAdds_) areas.clear();
    areas.push_back(dragArea());
  }
  const auto active = geometry.cellRect(drag_ == DragKind::None ? view.activeCell : dragFrom_);
  for (const engine::Area& area : areas) {
    const auto box = geometry.areaRect(area);
    if (!box) continue;
    QRegion shaded(box->toAlignedRect());
    if (active) shaded -= QRegion(active->toAlignedRect());
    painter.save();
    painter.setClipRegion(shaded);
    painter.fillRect(*box, kSelectionFill);
    painter.restore();
  }
  if (areas.size() == 1) {
    if (const auto box = geometry.areaRect(areas.front())) {
      painter.setPen(QPen(kSelectionEdge, 2));
      painter.drawRect(box->adjusted(0, 0, -1, -1));
    }
  }
  if (active) {
    painter.setPen(QPen(kSelectionEdge, 2));
    painter.drawRect(active->adjusted(0, 0, -1, -1));
  }
  // What waits to be pasted has a dashed border.
  const auto& clip = sheet.Parent().Application().clipboard();
  if (clip && clip->sheet == &sheet && !clip->areas.empty()) {
    if (const auto box = geometry.areaRect(clip->areas.front())) {
      painter.setPen(QPen(kSelectionEdge, 2, Qt::DashLine));
      painter.drawRect(box->adjusted(1, 1, -2, -2));
    }
  }
}

// A press on a control, as the host's user: a button runs its macro, a list
// box takes the item clicked, a scroll bar steps, a drop-down offers its
// items. The drop-down's list is not modal, so a script can choose from it
// as a teacher does; the control is looked up again when an item is chosen,
// in case the workbook changed meanwhile.
void GridView::operate(host::Shape& shape, const QRectF& place, QPointF at) {
  host_.commandRan();  // a control runs its macro
  const ControlPress press = pressOn(shape, place, at, pixelsPerPoint_);
  switch (press.kind) {
    case ControlPress::Kind::Nothing: return;
    case ControlPress::Kind::Click: return host_.perform([&] { shape.userClick(); });
    case ControlPress::Kind::SetValue: return host_.perform([&] { shape.userSetValue(press.value); });
    case ControlPress::Kind::DragThumb: thumbDrag_ = {shape.Parent().Name(), shape.Name()}; return;
    case ControlPress::Kind::OpenList: break;
  }
  const std::vector<std::string> items = shape.List();
  const std::string sheetName = shape.Parent().Name();
  const std::string name = shape.Name();
  openList(items, place.bottomLeft().toPoint(), [this, sheetName, name](int item) {
    host::Worksheet* sheet = host_.activeSheet();
    host::Shape* chosen = sheet && sheet->Name() == sheetName ? sheet->Shapes().find(name) : nullptr;
    if (chosen) host_.perform([&] { chosen->userSetValue(item); });
  });
}

void GridView::openList(const std::vector<std::string>& items, QPoint at, std::function<void(int)> chosen) {
  if (items.empty()) return;  // a list with nothing to choose opens nothing
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setObjectName("listPopup");
  for (std::size_t i = 0; i < items.size(); ++i)
    menu->addAction(QString::fromStdString(items[i]))->setData(static_cast<int>(i + 1));
  connect(menu, &QMenu::triggered, this,
          [chosen = std::move(chosen)](QAction* action) { chosen(action->data().toInt()); });
  menu->popup(mapToGlobal(at));
}

// The arrow beside a cell with a list rule: the entry chosen is typed into
// the cell through the host, so the rule and the change macros run.
void GridView::openInCellList(host::Worksheet& sheet, engine::CellPos pos, const QRectF& arrow) {
  const std::vector<std::string> entries = inCellListEntries(sheet, pos);
  const std::string sheetName = sheet.Name();
  openList(entries, QPoint(static_cast<int>(arrow.right()), static_cast<int>(arrow.bottom())),
           [this, entries, sheetName, pos](int item) {
             host::Worksheet* now = host_.activeSheet();
             if (now && now->Name() == sheetName)
               host_.typeEntry(*now, pos, entries[static_cast<std::size_t>(item - 1)]);
           });
}

void GridView::paintInCellListArrow(QPainter& painter, const SheetGeometry& geometry, host::Worksheet& sheet) {
  const engine::CellPos active = sheet.view().activeCell;
  if (inCellListEntries(sheet, active).empty()) return;
  const auto arrow = inCellListArrow(geometry, active);
  if (!arrow) return;
  painter.save();
  painter.setPen(QColor(120, 120, 120));
  painter.setBrush(QColor(236, 236, 236));
  painter.drawRect(arrow->adjusted(0.5, 0.5, -0.5, -0.5));
  const QPointF c = arrow->center();
  const double s = arrow->width() / 4;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const QPointF triangle[] = {{c.x() - s, c.y() - s / 2}, {c.x() + s, c.y() - s / 2}, {c.x(), c.y() + s / 2}};
  painter.drawPolygon(triangle, 3);
  painter.restore();
}

// ---- selecting ----

void GridView::selectThroughHost(std::vector<engine::Area> areas, engine::CellPos active) {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return;
  extendEnd_.reset();
  host_.perform([&] { host::UserActions(sheet->Parent().Application()).select(*sheet, std::move(areas), active); });
}

void GridView::move(int rows, int columns, bool extend) {
  moveWith(
      [rows, columns](const engine::Sheet& sheet, engine::CellPos from) {
        if (rows != 0) from.row = nextVisibleRow(sheet, from.row, rows);
        if (columns != 0) from.col = nextVisibleColumn(sheet, from.col, columns);
        return from;
      },
      extend);
}

void GridView::moveWith(const std::function<engine::CellPos(const engine::Sheet&, engine::CellPos)>& target,
                        bool extend) {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return;
  const host::SheetView& view = sheet->view();
  const engine::CellPos active = view.activeCell;
  const auto step = [&](engine::CellPos from) { return target(sheet->engine(), from); };
  if (extend) {
    const bool extending =
        extendEnd_ && view.selection.size() == 1 && view.selection.front() == spanning(active, *extendEnd_);
    const engine::CellPos to = step(extending ? *extendEnd_ : active);
    selectThroughHost({spanning(active, to)}, active);
    extendEnd_ = to;
    showCell(to);
    return;
  }
  const engine::CellPos to = step(active);
  selectThroughHost({engine::Area::cell(to)}, to);
  if (host::Worksheet* now = host_.activeSheet()) showCell(now->view().activeCell);
}

engine::Area GridView::dragArea() const {
  switch (drag_) {
    case DragKind::Rows:
      return engine::Area::rows(std::min(dragFrom_.row, dragTo_.row), std::max(dragFrom_.row, dragTo_.row));
    case DragKind::Columns:
      return engine::Area::columns(std::min(dragFrom_.col, dragTo_.col), std::max(dragFrom_.col, dragTo_.col));
    default: return spanning(dragFrom_, dragTo_);
  }
}

void GridView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (editing()) commitEntry(editor_->text(), EntryMove::Stay);
  auto geometry = this->geometry();
  host::Worksheet* sheet = host_.activeSheet();
  if (!geometry || !sheet || event->button() != Qt::LeftButton) return;
  const QPointF at = event->position();
  if (host::Shape* shape = shapeAt(*geometry, *sheet, at)) {
    if (const auto place = geometry->shapeRect(shape->bounds())) operate(*shape, *place, at);
    return;
  }
  const engine::CellPos active = sheet->view().activeCell;
  if (const auto arrow = inCellListArrow(*geometry, active);
      arrow && arrow->contains(at) && !inCellListEntries(*sheet, active).empty()) {
    openInCellList(*sheet, active, *arrow);
    return;
  }
  const bool inColumnHeading = at.y() < kColumnHeadingHeight;
  const bool inRowHeading = at.x() < geometry->rowHeadingWidth();
  const auto row = geometry->rows().at(at.y());
  const auto column = geometry->columns().at(at.x());
  dragAdds_ = event->modifiers() & Qt::ControlModifier;
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  if (inColumnHeading && inRowHeading) {
    selectThroughHost({engine::Area{1, 1, engine::kMaxRows, engine::kMaxCols}}, sheet->view().activeCell);
    return;
  }
  if (inColumnHeading && column) {
    drag_ = DragKind::Columns;
    dragFrom_ = {geometry->rows().indices.empty() ? 1 : geometry->rows().indices.front(), *column};
  } else if (inRowHeading && row) {
    drag_ = DragKind::Rows;
    dragFrom_ = {*row, geometry->columns().indices.empty() ? 1 : geometry->columns().indices.front()};
  } else if (row && column) {
    drag_ = DragKind::Cells;
    dragFrom_ = {*row, *column};
  } else {
    return;
  }
  dragTo_ = dragFrom_;
  if (extend && drag_ == DragKind::Cells) dragFrom_ = sheet->view().activeCell;
  update();
}

// The thumb follows the mouse and the value with it, so the chart pages
// through the students as it is dragged.
void GridView::dragThumb(QPointF at) {
  host::Worksheet* sheet = host_.activeSheet();
  host::Shape* bar = sheet && sheet->Name() == thumbDrag_->first ? sheet->Shapes().find(thumbDrag_->second) : nullptr;
  const auto geometry = this->geometry();
  const auto place = bar && geometry ? geometry->shapeRect(bar->bounds()) : std::nullopt;
  if (!place) return;
  const int value = thumbValue(*bar, *place, at, pixelsPerPoint_);
  if (value != bar->Value()) host_.perform([&] { bar->userSetValue(value); });
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  if (thumbDrag_) return dragThumb(event->position());
  if (drag_ == DragKind::None) return;
  auto geometry = this->geometry();
  if (!geometry) return;
  const QPointF at = event->position();
  if (drag_ != DragKind::Columns) dragTo_.row = nearest(geometry->rows(), at.y());
  if (drag_ != DragKind::Rows) dragTo_.col = nearest(geometry->columns(), at.x());
  update();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  if (thumbDrag_) {
    dragThumb(event->position());
    thumbDrag_.reset();
    return;
  }
  if (drag_ == DragKind::None) return;
  mouseMoveEvent(event);
  host::Worksheet* sheet = host_.activeSheet();
  const engine::Area area = dragArea();
  const engine::CellPos active = dragFrom_;
  std::vector<engine::Area> areas;
  if (dragAdds_ && sheet) areas = sheet->view().selection;
  areas.push_back(area);
  drag_ = DragKind::None;
  selectThroughHost(std::move(areas), active);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  auto geometry = this->geometry();
  host::Worksheet* sheet = host_.activeSheet();
  if (!geometry || !sheet) return;
  const QPointF at = event->position();
  if (const auto cell = geometry->cellAt(at.x(), at.y()); cell && *cell == sheet->view().activeCell)
    startEntry(QString::fromStdString(editText(*sheet, *cell)), false);
}

void GridView::wheelEvent(QWheelEvent* event) {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return;
  host::SheetView& view = sheet->view();
  const engine::CellPos frozen = view.frozenAt.value_or(engine::CellPos{1, 1});
  const int notches = event->angleDelta().y() / 120;
  std::int32_t row = std::max(view.scrollTopLeft.row, frozen.row);
  for (int i = 0; i < 3 * std::abs(notches); ++i) {
    const std::int32_t next = nextVisibleRow(sheet->engine(), row, notches > 0 ? -1 : 1);
    if (next < frozen.row) break;
    row = next;
  }
  view.scrollTopLeft.row = row;
  update();
}

// ---- keyboard and entries ----

bool GridView::focusNextPrevChild(bool) { return false; }  // Tab moves the active cell

// Ctrl with an arrow, Home, End or A, as in the spreadsheet: to the edge of
// the data, to A1, to the last cell in use, the whole sheet selected.
bool GridView::moveByControlKey(int key, bool extend) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int rows = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
      const int columns = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
      moveWith([rows, columns](const engine::Sheet& sheet,
                               engine::CellPos from) { return dataEdge(sheet, from, rows, columns); },
               extend);
      return true;
    }
    case Qt::Key_Home:
      moveWith([](const engine::Sheet&, engine::CellPos) { return engine::CellPos{1, 1}; }, extend);
      return true;
    case Qt::Key_End:
      moveWith([](const engine::Sheet& sheet, engine::CellPos) { return lastUsedCell(sheet); }, extend);
      return true;
    case Qt::Key_A:
      if (host::Worksheet* sheet = host_.activeSheet())
        selectThroughHost({engine::Area{1, 1, engine::kMaxRows, engine::kMaxCols}}, sheet->view().activeCell);
      return true;
    default: return false;
  }
}

// The rows a page key moves by: those the view shows below its frozen rows.
int GridView::pageOfRows() {
  const auto geometry = this->geometry();
  if (!geometry) return 1;
  const ViewAxis& rows = geometry->rows();
  return std::max<int>(1, static_cast<int>(rows.indices.size() - rows.frozenCount) - 1);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return QWidget::keyPressEvent(event);
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // Alt+Down opens the active cell's list, as in the spreadsheet.
  if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
    const engine::CellPos active = sheet->view().activeCell;
    const auto geometry = this->geometry();
    const auto arrow = geometry ? inCellListArrow(*geometry, active) : std::nullopt;
    if (arrow && !inCellListEntries(*sheet, active).empty()) openInCellList(*sheet, active, *arrow);
    return;
  }
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (control && moveByControlKey(event->key(), shift)) return;
  switch (event->key()) {
    case Qt::Key_Home:
      return moveWith([](const engine::Sheet&, engine::CellPos from) { return engine::CellPos{from.row, 1}; }, shift);
    case Qt::Key_End: return moveWith(rowEnd, shift);
    case Qt::Key_PageUp: return move(-pageOfRows(), 0, shift);
    case Qt::Key_PageDown: return move(pageOfRows(), 0, shift);
    case Qt::Key_Up: return move(-1, 0, shift);
    case Qt::Key_Down: return move(1, 0, shift);
    case Qt::Key_Left: return move(0, -1, shift);
    case Qt::Key_Right: return move(0, 1, shift);
    case Qt::Key_Return:
    case Qt::Key_Enter: return move(shift ? -1 : 1, 0, false);
    case Qt::Key_Tab: return move(0, shift ? -1 : 1, false);
    case Qt::Key_Backtab: return move(0, -1, false);
    case Qt::Key_F2: return startEntry(QString::fromStdString(editText(*sheet, sheet->view().activeCell)), false);
    case Qt::Key_Escape:
      // Esc forgets what was copied, as the moving border around it shows.
      return host_.perform([&] { sheet->Parent().Application().CutCopyMode(0); });
    case Qt::Key_Delete: return host_.clearSelection();
    default: break;
  }
  const QString text = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!command && !text.isEmpty() && text.front().isPrint()) return startEntry(text, true);
  QWidget::keyPressEvent(event);
}

void GridView::inputMethodEvent(QInputMethodEvent* event) {
  if (!editing() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) startEntry({}, true);
  if (editing()) {
    QCoreApplication::sendEvent(editor_, event);
    return;
  }
  QWidget::inputMethodEvent(event);
}

QVariant GridView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}

void GridView::startEntry(const QString& text, bool arrowsEnd) {
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return;
  editing_ = sheet->view().activeCell;
  showCell(editing_);
  const auto geometry = this->geometry();
  const auto box = geometry ? geometry->cellRect(editing_) : std::nullopt;
  if (!box) return;
  const engine::Font& font = sheet->engine().formatAt(editing_).font;
  QFont shown(QString::fromUtf8(print::installedFace(font.name).data(),
                                static_cast<qsizetype>(print::installedFace(font.name).size())));
  shown.setPixelSize(std::max(8, static_cast<int>(font.size * pixelsPerPoint_)));
  shown.setBold(font.bold);
  shown.setItalic(font.italic);
  editor_->setFont(shown);
  editor_->arrowsEnd = arrowsEnd;
  QRect place = box->toAlignedRect().adjusted(1, 1, -1, -1);
  place.setWidth(std::max(place.width(), 80));
  editor_->setGeometry(place);
  editor_->setText(text);
  editor_->show();
  editor_->setFocus();
  host_.editingChanged(text);
}

void GridView::setEditorText(const QString& text) {
  if (editing()) editor_->setText(text);
}

void GridView::commitEntry(const QString& text, EntryMove move) {
  editor_->hide();
  setFocus();
  host::Worksheet* sheet = host_.activeSheet();
  if (!sheet) return;
  if (!host_.typeEntry(*sheet, editing_, text.toStdString())) return;
  switch (move) {
    case EntryMove::Stay: break;
    case EntryMove::Down: this->move(1, 0, false); break;
    case EntryMove::Up: this->move(-1, 0, false); break;
    case EntryMove::Right: this->move(0, 1, false); break;
    case EntryMove::Left: this->move(0, -1, false); break;
  }
}

void GridView::cancelEntry() {
  editor_->hide();
  setFocus();
  host_.editingChanged({});
}

}  // namespace tallowin::app
