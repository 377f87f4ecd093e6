#pragma once

#include "host/Host.h"

namespace tallowin::workbook {

// Builds the prepared class workbook on an empty host workbook: the eight
// sheets of the layout in tab order, each with its labels, formats, column
// widths, unlocked cells and print set-up, the form controls, the growth
// chart and its two names, and the protection the add-in gives its sheets
// (the host-version marker starts as start-up stamps it: "2k3", or "2k" on
// the 2000 host, whose protection takes no "Allow" options). The
// Settings sheet is left active. Raises host::Error 1004 when the workbook
// already has sheets.
void buildClassWorkbook(host::Workbook& book);

}  // namespace tallowin::workbook
