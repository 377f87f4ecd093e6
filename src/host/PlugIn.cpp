#include "host/PlugIn.h"

#include <dlfcn.h>

#include <system_error>

#include "host/Error.h"

namespace tallowin::host {
namespace {

// The installed modules' folder, from the installed program's folder; the
// install rules of cmake/PlugIns.cmake put them there.
constexpr const char* kInstalledFromProgram = "../lib/tallowin";

Error cannotLoad(const std::string& what, const std::string& why) {
  return Error(kRefused, "无法载入" + what + "：" + why + "。请重新安装 Tallowin。");
}

// Where a module was looked for, to say so when it was not found.
std::string placesLookedIn(const std::vector<std::filesystem::path>& folders) {
  if (folders.empty()) return "（找不到程序自己的文件夹）";
  std::string list;
  for (const std::filesystem::path& folder : folders) list += (list.empty() ? "" : "、") + folder.string();
  return "（查找了 " + list + "）";
}

}  // namespace

std::vector<std::filesystem::path> moduleFolders() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder, (folder / kInstalledFromProgram).lexically_normal()};
}

ModuleEntry loadModuleEntry(const std::string& file, const std::string& entry, const std::string& what,
                            const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path path = folder / file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    // Every symbol bound now: a module that does not fit the program fails
    // here, with the reason, instead of in the middle of a command.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      throw cannotLoad(what, path.string() + " 打不开（" + (why ? why : "原因不明") + "）");
    }
    if (void* address = dlsym(module, entry.c_str())) return reinterpret_cast<ModuleEntry>(address);
    throw cannotLoad(what, path.string() + " 里没有 " + entry);
  }
  throw cannotLoad(what, "找不到 " + file + placesLookedIn(folders));
}

void requireInterface(const void* module, const std::string& file, const std::string& what) {
  if (!module) throw cannotLoad(what, file + " 没有给出它的功能");
}

}  // namespace tallowin::host
