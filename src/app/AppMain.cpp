#include "app/AppMain.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QFont>

#include "app/AppSession.h"
#include "app/MainWindow.h"
#include "app/Replay.h"
#include "app/ReplayScript.h"
#include "app/WindowFileDialog.h"
#include "app/WindowForms.h"
#include "app/WindowPrinting.h"
#include "app/WindowPrompts.h"
#include "cli/Cli.h"

namespace tallowin::app {
namespace {

constexpr const char* kUsage =
    "用法：tallowin-app [工作簿.xlsx]\n"
    "      tallowin-app 工作簿.xlsx --replay 脚本.jsonl [--shots 文件夹] [--transcript 记录.jsonl]\n"
    "打开班级成绩工作簿的窗口；没有给出文件或文件不存在时，可以新建一个。\n"
    "--replay 按脚本（每行一个 JSON 对象）执行用户操作，然后退出：\n"
    "  退出状态 0 完成，1 宿主错误，2 脚本或文件有误，3 提示框没有得到回答。\n";

struct Options {
  std::optional<std::string> file;
  std::optional<std::string> replay;
  std::optional<std::string> shots;
  std::optional<std::string> transcript;
  bool help = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options readOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError(arg + " 后面要跟一个文件名");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h")
      options.help = true;
    else if (arg == "--replay")
      options.replay = value();
    else if (arg == "--shots")
      options.shots = value();
    else if (arg == "--transcript")
      options.transcript = value();
    else if (arg.rfind("--", 0) == 0)
      throw UsageError("不认识的选项“" + arg + "”");
    else if (options.file)
      throw UsageError("只能打开一个工作簿");
    else
      options.file = arg;
  }
  if (!options.replay && (options.shots || options.transcript))
    throw UsageError("--shots 和 --transcript 要和 --replay 一起用");
  if (options.replay && !options.file) throw UsageError("--replay 需要一个工作簿文件名");
  return options;
}

std::string readScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("无法读取脚本“" + path + "”");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeTranscript(const std::string& path, const WindowPrompts& prompts) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const cli::BoxRecord& record : prompts.transcript()) out << record.json() << "\n";
  if (!out) throw UsageError("无法写入记录文件“" + path + "”");
}

// Chinese in the simplified shapes: without a face named, Qt falls back to
// the Japanese shapes of another CJK face.
void useChineseFont(QApplication& app) {
  QFont font("WenQuanYi Micro Hei");
  font.setPointSize(10);
  app.setFont(font);
}

int run(int argc, char** argv) {
  const Options options = readOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::cout << kUsage;
    return cli::kDone;
  }
  std::vector<ReplayStep> steps;
  if (options.replay) {
    steps = parseReplayScript(readScript(*options.replay));
    // A script runs without a display, as under one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tallowin");
  useChineseFont(app);
  auto prompts = std::make_shared<WindowPrompts>();
  auto forms = std::make_shared<WindowForms>();
  auto chooser = std::make_shared<WindowFileDialog>(*prompts);
  AppSession session(prompts, forms, chooser);
  MainWindow window(session, *prompts);
  forms->setWindow(&window);
  chooser->setParentWindow(&window);
  prompts->setParentWindow(&window);
  window.show();
  if (!options.replay) {
    // A replay prints where the settings say, as the command line does.
    session.printer().setChooser([&window](const host::PrintJob& first) { return askPrintDialog(&window, first); });
    window.startWith(options.file);
    return QApplication::exec();
  }
  prompts->setReplaying(true);
  ReplayOptions replayOptions{options.file, std::nullopt};
  if (options.shots) replayOptions.shots = *options.shots;
  const int status = replay(window, steps, replayOptions);
  for (const std::string& line : window.outcome().told) std::cerr << "tallowin-app：" << line << "\n";
  if (options.transcript) writeTranscript(*options.transcript, *prompts);
  return status;
}

}  // namespace

int runApp(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "tallowin-app：" << e.what() << "\n" << kUsage;
  } catch (const BadScript& e) {
    std::cerr << "tallowin-app：" << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    std::cerr << cli::kOutOfMemory << "\n";
  } catch (const std::exception& e) {
    std::cerr << "tallowin-app：" << e.what() << "\n";
  }
  return cli::kUsageError;
}

}  // namespace tallowin::app
