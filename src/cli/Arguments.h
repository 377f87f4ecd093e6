#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallowin::cli {

// A command line the subcommand cannot take; exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which options a subcommand takes: flags stand alone, valued options take
// the next argument ("--answer yes") or "=value" ("--answer=yes") and may repeat.
struct OptionSpec {
  std::set<std::string> flags;
  std::set<std::string> valued;
};

struct Arguments {
  std::vector<std::string> positional;
  std::set<std::string> flags;
  std::map<std::string, std::vector<std::string>> values;

  bool has(const std::string& flag) const { return flags.count(flag) > 0; }
  const std::vector<std::string>& all(const std::string& option) const;
  std::optional<std::string> last(const std::string& option) const;
  // last(), for an option that names a file: raises UsageError when the
  // value is empty.
  std::optional<std::string> lastFile(const std::string& option) const;
};

// Raises UsageError when `path` is empty: '' (or a script's unset variable)
// names no file, and would otherwise end as an obscure file-system error.
// `what` names the argument: "工作簿" or "--out ".
void requireFileName(const std::string& path, const std::string& what);

// Reads the arguments after the subcommand's name. "--" ends the options;
// "--help" is always a flag. Raises UsageError for an unknown option or a
// valued option without its value.
Arguments parseArguments(const std::vector<std::string>& args, const OptionSpec& spec);

}  // namespace tallowin::cli
