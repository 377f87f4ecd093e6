#include "files/xlsx/FormControl.h"

#include <array>
#include <utility>

#include "engine/Address.h"
#include "host/Error.h"

namespace tallowin::files::xlsx {
namespace {

constexpr std::array<std::pair<host::ShapeKind, std::string_view>, 4> kObjectTypes = {{
    {host::ShapeKind::CommandButton, "Button"},
    {host::ShapeKind::DropDown, "Drop"},
    {host::ShapeKind::ListBox, "List"},
    {host::ShapeKind::ScrollBar, "Scroll"},
}};

// A value the control refuses (beyond its list, say) leaves it unchosen
// rather than losing the control.
void keepValue(host::Shape& shape, int value) {
  try {
    shape.Value(value);
  } catch (const host::Error&) {
  }
}

// A range of the control's own sheet goes into the parts with the sheet's
// name: LibreOffice reads a list box's bare "$A$2" as a cell of the first
// sheet.
std::string qualified(host::Worksheet& sheet, const std::string& address) {
  if (address.empty() || address.find('!') != std::string::npos) return address;
  return engine::quoteSheetNameIfNeeded(sheet.Name()) + "!" + address;
}

// And back: the control's own sheet goes without its name, as the host
// keeps the ranges our workbook gives.
std::string unqualified(host::Worksheet& sheet, const std::string& address) {
  const std::string prefix = engine::quoteSheetNameIfNeeded(sheet.Name()) + "!";
  if (address.starts_with(prefix)) return address.substr(prefix.size());
  if (address.starts_with(sheet.Name() + "!")) return address.substr(sheet.Name().size() + 1);
  return address;
}

}  // namespace

std::string_view objectTypeOf(host::ShapeKind kind) {
  for (const auto& [each, type] : kObjectTypes)
    if (each == kind) return type;
  return {};
}

std::optional<host::ShapeKind> kindOfObjectType(std::string_view type) {
  for (const auto& [kind, each] : kObjectTypes)
    if (each == type) return kind;
  return std::nullopt;
}

std::string_view selectionTypeOf(int multiSelect) {
  if (multiSelect == host::xlSimple) return "multi";
  if (multiSelect == host::xlExtended) return "extend";
  return "single";
}

int multiSelectOf(std::string_view selectionType) {
  const auto is = [&](std::string_view word) {
    return selectionType.size() == word.size() && !selectionType.empty() &&
           (selectionType[0] == word[0] || selectionType[0] == word[0] - 'a' + 'A') &&
           selectionType.substr(1) == word.substr(1);
  };
  if (is("multi")) return host::xlSimple;
  if (is("extend")) return host::xlExtended;
  return host::xlNone;
}

std::string clickMacroOf(std::string_view controlName) { return "[0]!" + std::string(controlName) + "_Click"; }

FormControl formControlOf(host::Worksheet& sheet, host::Shape& shape) {
  FormControl control;
  control.kind = shape.kind();
  control.name = shape.Name();
  control.anchor = anchorOf(sheet, shape.bounds());
  control.bounds = shape.bounds();
  control.visible = shape.Visible();
  control.print = shape.PrintObject();
  switch (shape.kind()) {
    case host::ShapeKind::CommandButton:
      control.caption = shape.Caption();
      control.macro = clickMacroOf(shape.Name());
      break;
    case host::ShapeKind::DropDown:
    case host::ShapeKind::ListBox:
      control.fillRange = qualified(sheet, shape.ListFillRange());
      control.linkedCell = qualified(sheet, shape.LinkedCell());
      control.value = shape.Value();
      control.shading = shape.Display3DShading();
      if (shape.kind() == host::ShapeKind::DropDown) control.dropLines = shape.DropDownLines();
      if (shape.kind() == host::ShapeKind::ListBox) control.multiSelect = shape.MultiSelect();
      break;
    case host::ShapeKind::ScrollBar:
      control.linkedCell = qualified(sheet, shape.LinkedCell());
      control.value = shape.Value();
      control.shading = shape.Display3DShading();
      control.min = shape.Min();
      control.max = shape.Max();
      control.smallChange = shape.SmallChange();
      control.largeChange = shape.LargeChange();
      control.horizontal = shape.Width() > shape.Height();
      break;
    case host::ShapeKind::Chart: break;
  }
  return control;
}

// In the order the host accepts the settings: the list before the value it
// indexes, the value before the linked cell (which would otherwise be
// written with it: the cell already holds its content).
void placeFormControl(host::Worksheet& sheet, const FormControl& control) {
  const host::ShapeBounds bounds = boundsOf(sheet, control.anchor);
  host::Shapes& shapes = sheet.Shapes();
  host::Shape* shape = nullptr;
  switch (control.kind) {
    case host::ShapeKind::CommandButton: shape = &shapes.addCommandButton(control.name, control.caption, bounds); break;
    case host::ShapeKind::DropDown: shape = &shapes.addDropDown(control.name, bounds); break;
    case host::ShapeKind::ListBox: shape = &shapes.addListBox(control.name, bounds); break;
    case host::ShapeKind::ScrollBar: shape = &shapes.addScrollBar(control.name, bounds); break;
    case host::ShapeKind::Chart: return;
  }
  switch (control.kind) {
    case host::ShapeKind::DropDown:
    case host::ShapeKind::ListBox:
      shape->ListFillRange(unqualified(sheet, control.fillRange));
      if (control.kind == host::ShapeKind::DropDown) shape->DropDownLines(control.dropLines);
      if (control.kind == host::ShapeKind::ListBox) shape->MultiSelect(control.multiSelect);
      keepValue(*shape, control.value);
      shape->Display3DShading(control.shading);
      shape->LinkedCell(unqualified(sheet, control.linkedCell));
      break;
    case host::ShapeKind::ScrollBar:
      shape->Min(control.min);
      shape->Max(control.max);
      shape->SmallChange(control.smallChange);
      shape->LargeChange(control.largeChange);
      keepValue(*shape, control.value);
      shape->Display3DShading(control.shading);
      shape->LinkedCell(unqualified(sheet, control.linkedCell));
      break;
    default: break;
  }
  shape->PrintObject(control.print);
  shape->Visible(control.visible);
}

}  // namespace tallowin::files::xlsx
