#pragma once

#include <string>
#include <string_view>

#include "files/FileSystem.h"

namespace tallowin::files {

// The files a command writes besides the workbook (a transcript, a printed
// PDF) never destroy what they must not. checkOutputPath refuses, with
// FileError naming `what` ("记录文件", "PDF 文件"), an output path
//  - that is the workbook, its backup or its lock file: the same file on
//    the disk (links followed), or the same name once made absolute and
//    normal;
//  - where something other than a regular file is (a pipe, a device, a
//    folder), which writing through a rename would replace;
//  - whose folder is not there: it is not made, the teacher mistyped it.
void checkOutputPath(FileSystem& fs, const std::string& output, const std::string& workbook, std::string_view what);

// Refuses a folder the teacher named for outputs that is not there (or is
// no folder); it is not made.
void checkOutputFolder(FileSystem& fs, const std::string& folder, std::string_view what);

// Writes an output whole, after checkOutputPath: a new file renamed over
// the old one (safeSave), no backup kept.
void writeOutputFile(FileSystem& fs, const std::string& output, std::string_view bytes, const std::string& workbook,
                     std::string_view what);

}  // namespace tallowin::files
