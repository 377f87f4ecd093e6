#pragma once

#include <string>

#include <pugixml.hpp>

#include "files/xlsx/FormControl.h"

namespace tallowin::files::xlsx {

// xl/ctrlProps/ctrlPropN.xml: one form control's settings as the
// spreadsheet's newer versions read them (<formControlPr objectType="List"
// fmlaLink="$B$29" fmlaRange="…" sel="1"/>).
std::string writeControlProperties(const FormControl& control);
// Fills in what the part says of `control` (its kind too); false when the
// part is no form control of a kind the host has.
bool readControlProperties(const pugi::xml_node& root, FormControl& control);

}  // namespace tallowin::files::xlsx
