#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace tallowin::files {

// What is wrong with a file that no error number of the system says.
enum class FileProblem {
  notRegularFile = 1,  // a pipe, a device or a socket where a file should be
  fileReadOnly,        // its owner's write permission is off
  folderReadOnly,
};

std::error_code make_error_code(FileProblem problem);

// Whether the file was being read or written decides a few words: a name
// that is not there is a missing file to a reader and a missing folder to
// a writer (the file is made new).
enum class FileAccess { Reading, Writing };

// Why a file could not be read or written, in words a teacher understands:
// the one translation of the file system's errors (and FileProblem) for
// every message about a file. Never the system's English text.
std::string reasonFor(const std::error_code& error, FileAccess access = FileAccess::Writing);

}  // namespace tallowin::files

template <>
struct std::is_error_code_enum<tallowin::files::FileProblem> : std::true_type {};
