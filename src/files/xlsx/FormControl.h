#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/xlsx/ShapeAnchor.h"
#include "host/Shapes.h"
#include "host/Worksheet.h"

namespace tallowin::files::xlsx {

// A form control as the standard parts describe it (the control-property
// part and the legacy drawing say the same things in two vocabularies):
// what both writers write and both readers fill in.
struct FormControl {
  host::ShapeKind kind = host::ShapeKind::CommandButton;
  std::string name;
  CellAnchor anchor;
  host::ShapeBounds bounds;  // in points, for a reader that does not place by cells
  bool visible = true;
  bool print = true;
  std::string caption;     // a button's text
  std::string macro;       // "[0]!btnAddTestOK_Click": what a click runs
  std::string linkedCell;  // "$D$2"
  std::string fillRange;   // "试卷分!$B$3:$B$42"
  int value = 0;           // the chosen item from 1, or the scroll bar's position
  int dropLines = 8;
  int multiSelect = -4142;  // xlNone
  bool shading = false;
  int min = 0;
  int max = 100;
  int smallChange = 1;
  int largeChange = 10;
  bool horizontal = false;  // a scroll bar wider than it is tall
};

// The file format's names of the kinds ("Button", "Drop", "List", "Scroll").
std::string_view objectTypeOf(host::ShapeKind kind);
std::optional<host::ShapeKind> kindOfObjectType(std::string_view type);

// A list box's selection type as the parts write it: "single", "multi",
// "extend" (the legacy drawing capitalises them, "Single"…).
std::string_view selectionTypeOf(int multiSelect);
int multiSelectOf(std::string_view selectionType);

// A macro named the way the workbook's events name a control's handler:
// the file format gives a button a macro to run, our workbook runs the
// handler of the control by its name.
std::string clickMacroOf(std::string_view controlName);

FormControl formControlOf(host::Worksheet& sheet, host::Shape& shape);
// Makes the control on the sheet; raises host::Error when the host refuses it.
void placeFormControl(host::Worksheet& sheet, const FormControl& control);

}  // namespace tallowin::files::xlsx
