#include "frame/Registry.h"

#include "host/Error.h"

namespace tallowin::frame {

void Registry::add(std::string className, std::string method, Call call) {
  calls_[{std::move(className), std::move(method)}] = std::move(call);
}

void Registry::call(std::string_view progId, std::string_view method) const {
  if (progId.substr(0, kProgIdPrefix.size()) != kProgIdPrefix)
    throw host::Error(429, "ActiveX 部件不能创建对象：“" + std::string(progId) + "”");
  const std::string className(progId.substr(kProgIdPrefix.size()));
  bool classKnown = false;
  for (const auto& [key, call] : calls_) {
    if (key.first != className) continue;
    classKnown = true;
    if (key.second == method) {
      call();
      return;
    }
  }
  if (!classKnown) throw host::Error(429, "ActiveX 部件不能创建对象：“" + std::string(progId) + "”");
  throw host::Error(host::kNotSupported, "对象“" + className + "”不支持方法“" + std::string(method) + "”");
}

bool Registry::has(std::string_view className, std::string_view method) const {
  return calls_.count(std::pair<std::string, std::string>(className, method)) > 0;
}

std::vector<std::pair<std::string, std::string>> Registry::entries() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, call] : calls_) out.push_back(key);
  return out;
}

}  // namespace tallowin::frame
