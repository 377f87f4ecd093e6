#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tallowin::host {

// The folders the program's modules are looked for in, in order: the
// running program's own folder (the build puts them beside the command) and
// lib/tallowin beside its bin folder, where they are installed. Found from
// the program's own path, so a copy of the program in another folder looks
// beside itself.
std::vector<std::filesystem::path> moduleFolders();

// The address of the function `entry` of the module `file` ("tallowin-print.so"),
// opened from the first of `folders` that has the file. A module once opened
// stays for the life of the process: what it made may live to the end.
// Raises Error (kRefused) saying "无法载入" + `what` ("打印组件") and why when
// no folder has the file, it cannot be opened, or it has no such function.
using ModuleEntry = void (*)();
ModuleEntry loadModuleEntry(const std::string& file, const std::string& entry, const std::string& what,
                            const std::vector<std::filesystem::path>& folders);

// Raises the loader's Error when an entry gave no interface.
void requireInterface(const void* module, const std::string& file, const std::string& what);

// The interface a module gives through its entry, a function
// `extern "C" const Module* entry()`.
template <class Module>
const Module& loadModule(const std::string& file, const std::string& entry, const std::string& what,
                         const std::vector<std::filesystem::path>& folders = moduleFolders()) {
  using Entry = const Module* (*)();
  const ModuleEntry address = loadModuleEntry(file, entry, what, folders);
  const Module* module = reinterpret_cast<Entry>(address)();  // its real type, which dlsym cannot tell
  requireInterface(module, file, what);
  return *module;
}

}  // namespace tallowin::host
