// Loading a module with dlopen: found in the first folder that has it, its
// interface asked of its entry, and a host error a teacher can read for each
// way it can fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Error.h"
#include "host/PlugIn.h"

namespace tallowin::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = "answer_module.so";

class PlugIn : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tallowin-plug-in-" + std::to_string(getpid()));
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "broken");
    std::ofstream(dir / "broken" / kModule) << "not a shared object\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  const fs::path built = TALLOWIN_TEST_MODULE_FOLDER;
};

TEST_F(PlugIn, TheFirstFolderThatHasTheModuleGivesIt) {
  EXPECT_EQ(loadModule<int>(kModule, "tallowin_answer_module", "测试组件", {dir / "empty", built}), 42);
  // The module is loaded once; asking again gives the same interface.
  EXPECT_EQ(&loadModule<int>(kModule, "tallowin_answer_module", "测试组件", {built}),
            &loadModule<int>(kModule, "tallowin_answer_module", "测试组件", {dir / "empty", built}));
}

TEST_F(PlugIn, AModuleThatCannotBeLoadedIsAHostErrorThatSaysWhy) {
  struct Case {
    const char* name;
    std::vector<fs::path> folders;
    const char* entry;
    std::string says;
  };
  const std::vector<Case> cases{
      {"in no folder",
       {dir / "empty"},
       "tallowin_answer_module",
       "找不到 answer_module.so（查找了 " + (dir / "empty").string()},
      {"no folder at all", {}, "tallowin_answer_module", "找不到 answer_module.so（找不到程序自己的文件夹）"},
      {"not a module",
       {dir / "broken", built},
       "tallowin_answer_module",
       (dir / "broken" / kModule).string() + " 打不开（"},
      {"without the entry", {built}, "tallowin_no_such_entry", " 里没有 tallowin_no_such_entry"},
      {"an entry that gives nothing", {built}, "tallowin_silent_module", "answer_module.so 没有给出它的功能"},
  };
  for (const Case& c : cases) {
    try {
      loadModule<int>(kModule, c.entry, "测试组件", c.folders);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kRefused) << c.name;
      const std::string text = e.what();
      EXPECT_EQ(text.rfind("无法载入测试组件：", 0), 0u) << c.name << ": " << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << c.name << ": " << text;
      EXPECT_NE(text.find("请重新安装 Tallowin"), std::string::npos) << c.name << ": " << text;
    }
  }
}

TEST_F(PlugIn, ModulesAreLookedForBesideTheProgramThenWhereTheyAreInstalled) {
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const std::vector<fs::path> expected{program.parent_path(), program.parent_path().parent_path() / "lib" / "tallowin"};
  EXPECT_EQ(moduleFolders(), expected);
}

}  // namespace
}  // namespace tallowin::host
