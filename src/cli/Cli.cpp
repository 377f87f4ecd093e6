#include "cli/Cli.h"

#include <new>
#include <ostream>

#include "cli/CliPrompts.h"
#include "cli/Subcommands.h"
#include "files/FileError.h"
#include "host/Error.h"
#include "host/Settings.h"

namespace tallowin::cli {
namespace {

void printOverview(std::ostream& out) {
  out << "用法：tallowin 子命令 [参数…]\n\nTallowin 班级成绩工作簿的命令行。子命令：\n";
  for (const Subcommand& sub : subcommands()) out << "  " << sub.name << "\t" << sub.summary << "\n";
  out << "\n每个子命令都有 --help。\n"
         "退出状态：0 完成；1 宏或输入出错（电子表格错误）；2 用法错误，或文件无法读写（或内存不够）；"
         "3 有提示框没有得到回答。\n";
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in,
        bool interactive) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    printOverview(args.empty() ? err : out);
    return args.empty() ? kUsageError : kDone;
  }
  for (const Subcommand& sub : subcommands()) {
    if (args[0] != sub.name) continue;
    Io io{out, err, in, interactive};
    try {
      const Arguments parsed = parseArguments({args.begin() + 1, args.end()}, sub.options);
      if (parsed.has("--help")) {
        out << "用法：" << sub.usage << "\n";
        return kDone;
      }
      return sub.run(parsed, io);
    } catch (const UsageError& e) {
      err << "tallowin " << sub.name << "：" << e.what() << "\n用法：" << sub.usage << "\n";
      return kUsageError;
    } catch (const BadAnswer& e) {
      err << "tallowin " << sub.name << "：" << e.what() << "\n";
      return kUsageError;
    } catch (const files::FileError& e) {
      err << "tallowin " << sub.name << "：" << e.what() << "\n";
      return kUsageError;
    } catch (const UnansweredPrompt& e) {
      err << "tallowin " << sub.name << "：" << e.what() << "，未保存。\n";
      return kUnanswered;
    } catch (const host::SettingsError& e) {
      // A settings file or variable that cannot be used: the teacher mends it.
      err << "tallowin " << sub.name << "：设置有误：" << e.what() << "\n";
      return kUsageError;
    } catch (const host::Error& e) {
      err << "tallowin " << sub.name << "：错误 " << e.number() << "：" << e.what() << "\n";
      return kHostError;
    } catch (const std::bad_alloc&) {
      err << "tallowin " << sub.name << "：" << kOutOfMemory << "\n";
      return kUsageError;
    } catch (const std::exception& e) {
      // Whatever else went wrong ends the run with its reason, never a crash.
      err << "tallowin " << sub.name << "：出错：" << e.what() << "\n";
      return kHostError;
    }
  }
  err << "tallowin：没有子命令“" << args[0] << "”\n";
  printOverview(err);
  return kUsageError;
}

}  // namespace tallowin::cli
