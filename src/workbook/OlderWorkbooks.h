#pragma once

#include "host/Host.h"

namespace tallowin::workbook {

// Brings a class workbook made by an earlier Tallowin up to the prepared
// workbook of today, at its opening: the controls added since (the button
// "一键分析" on the Settings sheet) are put in. A workbook that has them is
// left as it is. The workbook's saved state is kept: the teacher changed
// nothing, and the next opening would add them again if they are not saved.
void addMissingControls(host::Workbook& book);

}  // namespace tallowin::workbook
