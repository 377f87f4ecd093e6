#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include "app/SheetGeometry.h"
#include "app/SheetImage.h"
#include "host/Host.h"

namespace tallowin::app {

// How an entry ends: where the active cell goes after it is stored.
enum class EntryMove { Stay, Down, Up, Right, Left };

// What the grid asks of the window it sits in.
class GridHost {
 public:
  virtual ~GridHost() = default;
  // The active sheet of the open class workbook, or nullptr.
  virtual host::Worksheet* activeSheet() = 0;
  // Runs a user action through the host: its errors become the host's
  // boxes, and the window is drawn again after it.
  virtual void perform(const std::function<void()>& action) = 0;
  // Types an entry into a cell (the user-edit path); true when it is stored.
  virtual bool typeEntry(host::Worksheet& sheet, engine::CellPos pos, const std::string& text) = 0;
  // The text being edited in the cell changed (the edit line follows it).
  virtual void editingChanged(const QString& text) = 0;
  // The Delete key: the selected cells' contents cleared through the host.
  virtual void clearSelection();
  // A control on the sheet is about to run its macro, a command.
  virtual void commandRan() {}
};

// The in-cell editor. Typing that started the entry makes the arrow keys
// end it and move, as in the spreadsheet; F2 makes them move the caret.
class CellEditor : public QLineEdit {
 public:
  explicit CellEditor(QWidget* parent) : QLineEdit(parent) {}
  std::function<void(EntryMove)> onCommit;
  std::function<void()> onCancel;
  bool arrowsEnd = true;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The cells of the active sheet as the host keeps them, with the column
// letters and row numbers, the selection and the active cell. Mouse and
// keyboard become the host's user actions: every change of selection goes
// through the host, so the workbook's selection macro runs.
class GridView : public QWidget {
 public:
  GridView(GridHost& host, QWidget* parent);

  double pixelsPerPoint() const { return pixelsPerPoint_; }
  // The view's zoom in percent: 100 shows a point as 96/72 pixels.
  void setZoom(int percent);
  // The geometry of the active sheet at the present size, or nothing.
  std::optional<SheetGeometry> geometry();
  // Scrolls the view so the cell is shown (the host's window keeps where it is scrolled to).
  void showCell(engine::CellPos pos);
  bool editing() const { return editor_->isVisible(); }
  // Starts an entry in the active cell with `text` (F2: with its content).
  void startEntry(const QString& text, bool arrowsEnd);
  // Stores the entry being typed, from the cell or from the edit line.
  void commitEntry(const QString& text, EntryMove move);
  void cancelEntry();
  void setEditorText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;

 private:
  // What a mouse press started: cells, whole rows or whole columns.
  enum class DragKind { None, Cells, Rows, Columns };

  void paintHeadings(QPainter& painter, const SheetGeometry& geometry, const host::Worksheet& sheet);
  void paintSelection(QPainter& painter, const SheetGeometry& geometry, const host::Worksheet& sheet);
  void paintInCellListArrow(QPainter& painter, const SheetGeometry& geometry, host::Worksheet& sheet);
  void operate(host::Shape& shape, const QRectF& place, QPointF at);
  void dragThumb(QPointF at);
  void openInCellList(host::Worksheet& sheet, engine::CellPos pos, const QRectF& arrow);
  // A list of items under a control or a cell; `chosen` gets the item from 1.
  void openList(const std::vector<std::string>& items, QPoint at, std::function<void(int)> chosen);
  void move(int rows, int columns, bool extend);
  // The active cell to `target` of it (the selection extended to it with
  // `extend`), scrolled into view.
  void moveWith(const std::function<engine::CellPos(const engine::Sheet&, engine::CellPos)>& target, bool extend);
  bool moveByControlKey(int key, bool extend);
  int pageOfRows();
  void selectThroughHost(std::vector<engine::Area> areas, engine::CellPos active);
  engine::Area dragArea() const;

  GridHost& host_;
  CellEditor* editor_;
  double pixelsPerPoint_ = 96.0 / 72.0;
  std::unique_ptr<SheetImage> cells_ = std::make_unique<SheetImage>();
  QImage lastCells_;  // what was drawn last, shown while a command keeps the screen from updating
  std::optional<engine::CellPos> extendEnd_;  // the moving corner of a Shift-extended selection
  engine::CellPos editing_{1, 1};
  DragKind drag_ = DragKind::None;
  engine::CellPos dragFrom_{1, 1};
  engine::CellPos dragTo_{1, 1};
  bool dragAdds_ = false;  // Ctrl held: the new area joins the selection
  // The scroll bar whose thumb is being dragged: its sheet and name.
  std::optional<std::pair<std::string, std::string>> thumbDrag_;
};

}  // namespace tallowin::app
