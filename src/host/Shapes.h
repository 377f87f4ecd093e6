#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"
#include "engine/StructureEdit.h"
#include "engine/Workbook.h"
#include "host/Constants.h"

namespace tallowin::host {

class Worksheet;
class Chart;

// Where a shape sits on its sheet: points from the sheet's top left corner,
// kept for drawing.
struct ShapeBounds {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

enum class ShapeKind : std::uint8_t { CommandButton, DropDown, ScrollBar, ListBox, Chart };

// A range that a control keeps (its list, its linked cell): one area of a
// sheet, written with the sheet's name when it was given with one. It moves
// with rows and columns inserted or deleted and is empty once all of it is
// deleted.
struct ControlRange {
  engine::SheetId sheet = engine::kNoSheet;
  std::optional<engine::Area> area;
  bool qualified = false;
};

// A drawing object of a sheet: a control (command button, drop-down, scroll
// bar, list box) or a chart object. The add-in reaches a shape through
// Selection or Shapes and sets the members of its kind on it, as late
// binding does: each member of a kind is virtual here, and a shape of a kind
// that lacks it raises 438.
//
// Every change refuses (1004) while the sheet protects its drawing objects;
// the user still operates the controls there (userClick, userSetValue).
class Shape {
 public:
  Shape(Worksheet& sheet, std::string name, ShapeKind kind, const ShapeBounds& bounds);
  virtual ~Shape();
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  host::Worksheet& Parent() const { return *sheet_; }
  const std::string& Name() const { return name_; }
  ShapeKind kind() const { return kind_; }
  MsoShapeType Type() const;
  // Raises 1004 for a shape that is not a form control.
  XlFormControl FormControlType() const;
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  // Whether the shape prints with the cells under it (a hidden one never
  // does). The spreadsheet leaves a new command button out of print and
  // prints every other kind.
  bool PrintObject() const { return printObject_; }
  void PrintObject(bool print);
  double Left() const { return bounds_.left; }
  void Left(double points);
  double Top() const { return bounds_.top; }
  void Top(double points);
  double Width() const { return bounds_.width; }
  void Width(double points);
  double Height() const { return bounds_.height; }
  void Height(double points);
  const ShapeBounds& bounds() const { return bounds_; }
  // Selects the shape instead of cells; the sheet must be the active sheet.
  void Select();

  // ---- command button ----
  virtual std::string Caption() const;
  virtual void Caption(std::string_view caption);

  // ---- drop-down, list box ----
  // An A1 address ("$B$11:$B$14", "试卷分!$B$3:$B$42"); "" for none. The
  // list is the first column of the range, one item a row.
  virtual std::string ListFillRange() const;
  virtual void ListFillRange(std::string_view address);
  // The items, as the cells' values read as text; List(i) the i-th from 1
  // alone (raises 1004 beyond the list), ListCount how many there are.
  virtual std::vector<std::string> List() const;
  virtual std::string List(int index) const;
  virtual int ListCount() const;
  // The chosen item from 1; 0 for none.
  virtual int ListIndex() const;
  virtual void ListIndex(int index);
  virtual int DropDownLines() const;
  virtual void DropDownLines(int lines);
  // xlNone (-4142), xlSimple or xlExtended.
  virtual int MultiSelect() const;
  virtual void MultiSelect(int mode);

  // ---- drop-down, list box, scroll bar ----
  // One cell in A1 ("$A$2"), "" for none. The control's value and the cell
  // follow each other.
  virtual std::string LinkedCell() const;
  virtual void LinkedCell(std::string_view address);
  virtual int Value() const;
  virtual void Value(int value);
  virtual bool Display3DShading() const;
  virtual void Display3DShading(bool shading);

  // ---- scroll bar ----
  virtual int Min() const;
  virtual void Min(int value);
  virtual int Max() const;
  virtual void Max(int value);
  virtual int SmallChange() const;
  virtual void SmallChange(int value);
  virtual int LargeChange() const;
  virtual void LargeChange(int value);

  // ---- chart object ----
  virtual host::Chart& Chart();
  // Makes the chart the application's ActiveChart; the sheet must be active.
  virtual void Activate();

  // ---- what the user does, as a front end reports it ----
  // A click on a command button raises the workbook's ControlClicked.
  virtual void userClick();
  // The user picks an item or moves the scroll bar: the value is taken (a
  // scroll bar's brought into Min..Max), the linked cell written and the
  // workbook's ControlChanged raised, on a protected sheet too.
  virtual void userSetValue(int value);

  // ---- for the host's own parts ----
  // Moves what the shape keeps by area after a structure edit.
  virtual void structureEdited(const engine::StructureEdit& edit);

 protected:
  // Refuses a change while the sheet protects its drawing objects.
  void checkChangeAllowed() const;
  // A hidden control cannot be operated by the user.
  void checkOperable() const;
  [[noreturn]] void unsupported(std::string_view member) const;
  void changed() const;

 private:
  Worksheet* sheet_;
  std::string name_;
  ShapeKind kind_;
  ShapeBounds bounds_;
  bool visible_ = true;
  bool printObject_;
};

// A command button embedded in a sheet, reached as a member of the sheet by
// its name ("btnAddTestOK").
class CommandButton : public Shape {
 public:
  CommandButton(Worksheet& sheet, std::string name, std::string caption, const ShapeBounds& bounds);
  std::string Caption() const override { return caption_; }
  void Caption(std::string_view caption) override;
  void userClick() override;

 private:
  std::string caption_;
};

// A form control with a value that its linked cell follows.
class LinkedControl : public Shape {
 public:
  using Shape::Shape;
  std::string LinkedCell() const override;
  void LinkedCell(std::string_view address) override;
  int Value() const override;
  void Value(int value) override;
  bool Display3DShading() const override { return shading_; }
  void Display3DShading(bool shading) override;
  void userSetValue(int value) override;
  void structureEdited(const engine::StructureEdit& edit) override;

 protected:
  // The control's value for a number held in the linked cell.
  virtual int valueFromNumber(double number) const = 0;
  // The value a setter stores; raises 1004 for one the control refuses.
  virtual int acceptedValue(int value) const = 0;
  // False while the control ignores its linked cell (a multi-choice list).
  virtual bool followsLinkedCell() const { return true; }

 private:
  void store(int value);
  ControlRange linked_;
  int value_ = 0;
  bool shading_ = false;
};

// A drop-down or a list box: a list filled from a range.
class ListControl : public LinkedControl {
 public:
  using LinkedControl::LinkedControl;
  std::string ListFillRange() const override;
  void ListFillRange(std::string_view address) override;
  std::vector<std::string> List() const override;
  std::string List(int index) const override;
  int ListIndex() const override { return Value(); }
  void ListIndex(int index) override { Value(index); }
  // The number of items: the rows of the fill range.
  int ListCount() const override;
  void structureEdited(const engine::StructureEdit& edit) override;

 protected:
  int valueFromNumber(double number) const override;
  int acceptedValue(int value) const override;

 private:
  ControlRange fill_;
};

// "Drop Down 12".
class DropDown : public ListControl {
 public:
  DropDown(Worksheet& sheet, std::string name, const ShapeBounds& bounds);
  int DropDownLines() const override { return lines_; }
  void DropDownLines(int lines) override;

 private:
  int lines_ = 8;
};

// "List Box 4".
class ListBox : public ListControl {
 public:
  ListBox(Worksheet& sheet, std::string name, const ShapeBounds& bounds);
  int MultiSelect() const override { return multiSelect_; }
  void MultiSelect(int mode) override;

 protected:
  // A list box that allows several choices ignores its linked cell.
  bool followsLinkedCell() const override { return multiSelect_ == xlNone; }

 private:
  int multiSelect_ = xlNone;
};

// "Scroll Bar 1". Min, Max and the value lie in 0..30000; the value is kept
// between Min and Max (whichever of them is the smaller).
class ScrollBar : public LinkedControl {
 public:
  ScrollBar(Worksheet& sheet, std::string name, const ShapeBounds& bounds);
  int Min() const override { return min_; }
  void Min(int value) override;
  int Max() const override { return max_; }
  void Max(int value) override;
  int SmallChange() const override { return smallChange_; }
  void SmallChange(int value) override;
  int LargeChange() const override { return largeChange_; }
  void LargeChange(int value) override;

 protected:
  int valueFromNumber(double number) const override;
  int acceptedValue(int value) const override;

 private:
  int min_ = 0;
  int max_ = 100;
  int smallChange_ = 1;
  int largeChange_ = 10;
};

// A chart embedded in a sheet ("图表 2").
class ChartObject : public Shape {
 public:
  ChartObject(Worksheet& sheet, std::string name, const ShapeBounds& bounds);
  ~ChartObject() override;
  host::Chart& Chart() override { return *chart_; }
  void Activate() override;
  void structureEdited(const engine::StructureEdit& edit) override;

 private:
  std::unique_ptr<host::Chart> chart_;
};

// Worksheet.Shapes: the sheet's shapes in the order they were added, each
// name unique on the sheet (caseless).
class Shapes {
 public:
  explicit Shapes(Worksheet& sheet);
  ~Shapes();
  Shapes(const Shapes&) = delete;
  Shapes& operator=(const Shapes&) = delete;

  int Count() const { return static_cast<int>(shapes_.size()); }
  // nullptr when the sheet has no shape of that name.
  Shape* find(std::string_view name) const;
  // Raises 9 (no such item) when there is none.
  Shape& operator()(std::string_view name) const;
  // From 1; raises 9 out of range.
  Shape& operator()(int index) const;

  // For the prepared class workbook and files read from disk. Raise 1004
  // for a name already on the sheet, a bad position or protected drawing
  // objects.
  CommandButton& addCommandButton(std::string name, std::string caption, const ShapeBounds& bounds);
  DropDown& addDropDown(std::string name, const ShapeBounds& bounds);
  ScrollBar& addScrollBar(std::string name, const ShapeBounds& bounds);
  ListBox& addListBox(std::string name, const ShapeBounds& bounds);
  ChartObject& addChart(std::string name, const ShapeBounds& bounds);

 private:
  template <class T, class... Args>
  T& add(std::string name, const ShapeBounds& bounds, Args&&... args);

  Worksheet& sheet_;
  std::vector<std::unique_ptr<Shape>> shapes_;
  engine::Workbook::StructureListenerId listener_ = 0;
};

}  // namespace tallowin::host
