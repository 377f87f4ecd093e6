#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::cli {

// The exit statuses, a contract with the scripts that run the command.
enum ExitStatus : int {
  kDone = 0,
  kHostError = 1,   // a macro or an edit failed with a host error
  kUsageError = 2,  // a bad command line, or a file that cannot be read or written (or needs too much memory)
  kUnanswered = 3,  // a prompt was left without an answer
};

// What a run that ran out of memory says (a file far larger than a class
// workbook, or a machine with little memory to spare); exit status 2, as
// for a file that cannot be read.
inline constexpr std::string_view kOutOfMemory = "内存不够，无法完成：文件太大或内容太多。";

// Runs `tallowin ARGS…` and returns its exit status. `interactive` tells
// whether a person sits at the terminal to answer prompts.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in, bool interactive);

}  // namespace tallowin::cli
