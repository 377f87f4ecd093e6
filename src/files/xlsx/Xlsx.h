#pragma once

// The class workbook as an .xlsx package, written and read without loss for
// everything the host holds. The standard parts carry cells, formats, rows
// and columns, views, protection, validations, names and page set-up, so
// other spreadsheet programs open the file with all of that; shapes,
// controls and charts, and the few settings the standard attributes cannot
// hold exactly, live in a part of our own (xl/tallowin/objects.xml) that
// other programs ignore. docs/files/xlsx.md tells where each piece
// of the host goes.

#include <string>
#include <string_view>
#include <vector>

#include "files/FileError.h"
#include "host/Workbook.h"

namespace tallowin::files {

// What a file read had that the host does not model (images, comments,
// conditional formats, …: saving the workbook drops them), and what was
// read with a compromise (a formula kept as its last value, a protection
// password in the old 16-bit form). Each line is a sentence for the teacher.
struct XlsxReport {
  std::vector<std::string> unsupported;
  std::vector<std::string> notes;
  bool empty() const { return unsupported.empty() && notes.empty(); }
};

// Writes the workbook as .xlsx bytes (the caller writes them to disk
// safely). Formula results are computed first, as the file keeps them.
// Throws FileError when the package cannot be made.
std::string writeXlsx(host::Workbook& book);

// Fills `into` (an empty host workbook) from .xlsx/.xlsm bytes; `name` names
// the file in messages. Throws FileError (a Chinese message naming the file
// and what is wrong) for anything that is not a readable workbook; `into`
// may then hold part of the file and is to be discarded.
XlsxReport readXlsx(std::string_view bytes, host::Workbook& into, std::string_view name);

}  // namespace tallowin::files
