#pragma once

#include <string>

#include "host/Host.h"

namespace tallowin::app {

// The recovery copy of a workbook open in the window: the teacher's unsaved
// work written now and then beside the workbook, so that a crash or a
// power cut loses at most the last few minutes. It is a hidden file,
// ".~recovery.班级.xlsx" beside "班级.xlsx", written through the safe save
// (whole or not at all, never over the workbook itself), removed when the
// workbook is closed as the teacher chose, and offered at the next start
// when it is still there.
std::string recoveryPathFor(const std::string& workbookPath);

// Writes the workbook as its recovery copy. Raises files::FileError.
void writeRecoveryCopy(host::Workbook& book);

// Removes the recovery copy of the workbook at `workbookPath`, if any.
void removeRecoveryCopy(const std::string& workbookPath);

}  // namespace tallowin::app
