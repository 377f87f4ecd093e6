#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The add-in component: its command classes, created by their names
// ("Tallowin.clsAddTest") and their public methods called by name, as the
// workbook's macros do. Each subsystem adds its classes (registerCommands);
// the workbook layer builds the registry once.
namespace tallowin::frame {

inline constexpr std::string_view kProgIdPrefix = "Tallowin.";

class Registry {
 public:
  using Call = std::function<void()>;

  void add(std::string className, std::string method, Call call);
  // A class with a public method that takes nothing: each call creates the
  // class anew, as the macros do (commands keep no state between calls).
  template <class Command>
  void add(std::string className, std::string method, void (Command::*member)()) {
    add(std::move(className), std::move(method), [member] {
      Command command;
      (command.*member)();
    });
  }

  // Creates the class named by `progId` and calls its method. Raises the
  // host's 429 when there is no such class and 438 when the class has no
  // such method.
  void call(std::string_view progId, std::string_view method) const;
  bool has(std::string_view className, std::string_view method) const;
  // Class and method names, in order, for listings and tests.
  std::vector<std::pair<std::string, std::string>> entries() const;

 private:
  std::map<std::pair<std::string, std::string>, Call, std::less<>> calls_;
};

}  // namespace tallowin::frame
