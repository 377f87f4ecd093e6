#include "cli/Arguments.h"

namespace tallowin::cli {

const std::vector<std::string>& Arguments::all(const std::string& option) const {
  static const std::vector<std::string> kNone;
  auto it = values.find(option);
  return it == values.end() ? kNone : it->second;
}

std::optional<std::string> Arguments::last(const std::string& option) const {
  const auto& given = all(option);
  if (given.empty()) return std::nullopt;
  return given.back();
}

std::optional<std::string> Arguments::lastFile(const std::string& option) const {
  std::optional<std::string> given = last(option);
  if (given) requireFileName(*given, option + " ");
  return given;
}

void requireFileName(const std::string& path, const std::string& what) {
  if (path.empty()) throw UsageError(what + "的文件名是空的：请给出文件的名字");
}

Arguments parseArguments(const std::vector<std::string>& args, const OptionSpec& spec) {
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 3 || arg.rfind("--", 0) != 0) {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      parsed.positional.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name == "--help" || spec.flags.count(name)) {
      if (value) throw UsageError("选项 " + name + " 不带值");
      parsed.flags.insert(name);
      continue;
    }
    if (!spec.valued.count(name)) throw UsageError("不认识的选项：" + name);
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError("选项 " + name + " 需要一个值");
      value = args[++i];
    }
    parsed.values[name].push_back(*value);
  }
  return parsed;
}

}  // namespace tallowin::cli
