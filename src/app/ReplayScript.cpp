#include "app/ReplayScript.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tallowin::app {
namespace {

struct StepName {
  std::string_view key;
  ReplayStep::Kind kind;
};
constexpr std::array<StepName, 14> kSteps{{
    {"menu", ReplayStep::Kind::Menu},
    {"tab", ReplayStep::Kind::Tab},
    {"cell", ReplayStep::Kind::Cell},
    {"type", ReplayStep::Kind::Type},
    {"key", ReplayStep::Kind::Key},
    {"answer", ReplayStep::Kind::Answer},
    {"rename", ReplayStep::Kind::Rename},
    {"delete", ReplayStep::Kind::Delete},
    {"shot", ReplayStep::Kind::Shot},
    {"close", ReplayStep::Kind::Close},
    {"control", ReplayStep::Kind::Control},
    {"pick", ReplayStep::Kind::Pick},
    {"preview", ReplayStep::Kind::Preview},
    {"page", ReplayStep::Kind::Page},
}};

[[noreturn]] void bad(int line, const std::string& why) {
  throw BadScript("脚本第 " + std::to_string(line) + " 行：" + why);
}

// {"dialog": NAME, "set": {CONTROL: TEXT, ...}, "type": TEXT, "click": BUTTON}:
// all but the name may be left out, but one of them must be there.
ReplayStep readDialogStep(const QJsonObject& object, int line) {
  ReplayStep step;
  step.kind = ReplayStep::Kind::Dialog;
  step.line = line;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = it.key().toStdString();
    const QJsonValue value = it.value();
    if (key == "set") {
      if (!value.isObject()) bad(line, "set 的值应是控件名到文字的对象，如 {\"txtTitleRow\": \"1\"}");
      const QJsonObject settings = value.toObject();
      for (auto s = settings.begin(); s != settings.end(); ++s) {
        if (!s.value().isString()) bad(line, "set 中“" + s.key().toStdString() + "”的值应是文字");
        step.settings.emplace_back(s.key().toStdString(), s.value().toString().toStdString());
      }
      continue;
    }
    if (key != "dialog" && key != "type" && key != "click") bad(line, "dialog 步骤中不认识的项“" + key + "”");
    if (!value.isString()) bad(line, key + " 的值应是文字");
    const std::string text = value.toString().toStdString();
    if (key == "dialog") step.text = text;
    if (key == "type") step.typed = text;
    if (key == "click") step.click = text;
  }
  if (step.text.empty()) bad(line, "dialog 的值不能是空的");
  if (step.settings.empty() && step.typed.empty() && step.click.empty())
    bad(line, "dialog 步骤要有 set、type 或 click");
  return step;
}

ReplayStep readStep(const QByteArray& text, int line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) bad(line, "不是 JSON（" + error.errorString().toStdString() + "）");
  if (!document.isObject()) bad(line, "应是 JSON 对象，如 {\"cell\": \"C3\"}");
  QJsonObject object = document.object();
  if (object.contains("dialog")) return readDialogStep(object, line);
  // A control's step may carry its new value beside the name.
  std::optional<int> controlValue;
  if (object.contains("control") && object.contains("value")) {
    const QJsonValue value = object.take("value");
    if (!value.isDouble() || value.toDouble() != static_cast<double>(value.toInt())) bad(line, "value 的值应是整数");
    controlValue = value.toInt();
  }
  if (object.size() != 1) bad(line, "应是只有一项的 JSON 对象，如 {\"cell\": \"C3\"}");
  const std::string key = object.begin().key().toStdString();
  const QJsonValue value = object.begin().value();
  ReplayStep step;
  step.line = line;
  const auto found = std::find_if(kSteps.begin(), kSteps.end(), [&](const StepName& s) { return s.key == key; });
  if (found == kSteps.end()) bad(line, "不认识的动作“" + key + "”");
  step.kind = found->kind;
  step.value = controlValue;
  switch (step.kind) {
    case ReplayStep::Kind::Close:
      if (value != QJsonValue(true)) bad(line, "close 的值应是 true");
      return step;
    case ReplayStep::Kind::Page:
      if (!value.isDouble() || value.toDouble() != static_cast<double>(value.toInt()) || value.toInt() < 1)
        bad(line, "page 的值应是从 1 起的页码");
      step.value = value.toInt();
      return step;
    case ReplayStep::Kind::Rename: {
      const QJsonArray names = value.toArray();
      if (!value.isArray() || names.size() != 2 || !names[0].isString() || !names[1].isString())
        bad(line, "rename 的值应是两个名称：[\"原名\", \"新名\"]");
      step.text = names[0].toString().toStdString();
      step.second = names[1].toString().toStdString();
      return step;
    }
    default:
      if (!value.isString()) bad(line, key + " 的值应是文字");
      step.text = value.toString().toStdString();
      if (step.text.empty() && step.kind != ReplayStep::Kind::Answer && step.kind != ReplayStep::Kind::Type)
        bad(line, key + " 的值不能是空的");
      return step;
  }
}

}  // namespace

std::vector<ReplayStep> parseReplayScript(const std::string& text) {
  std::vector<ReplayStep> steps;
  int line = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++line;
    QByteArray row = QByteArray::fromStdString(text.substr(start, end - start)).trimmed();
    if (!row.isEmpty()) steps.push_back(readStep(row, line));
    start = end + 1;
  }
  return steps;
}

}  // namespace tallowin::app
