#include "app/WindowFileDialog.h"

#include <filesystem>

#include <QFileDialog>
#include <QStringList>

#include "app/WindowPrompts.h"
#include "cli/CliPrompts.h"

namespace tallowin::app {

QString qtFileFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList choices;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed().replace(';', ' ');
    // "Excel工作簿(*.xls)" already names its patterns.
    if (!name.contains('(')) name += " (" + patterns + ")";
    choices << name;
  }
  choices << "所有文件 (*)";
  return choices.join(";;");
}

std::optional<std::string> WindowFileDialog::openFile(const std::string& title, const std::string& filter) {
  if (prompts_.replaying()) {
    const std::optional<std::string> answer = prompts_.takeAnswer();
    if (!answer)
      throw cli::UnansweredPrompt("文件对话框“" + title + "”没有得到回答（脚本中应先给出 {\"answer\": 文件名}）");
    if (*answer == "cancel") return std::nullopt;
    return std::filesystem::absolute(*answer).string();
  }
  const QString chosen = QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), {}, qtFileFilter(filter));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace tallowin::app
