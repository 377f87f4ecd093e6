#include "host/CommandBars.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/TextUtil.h"
#include "host/Error.h"

namespace tallowin::host {

// A control, or the root that holds a bar's controls.
struct ControlNode {
  MsoControlType type = msoControlPopup;
  std::string caption;
  std::string onAction;
  std::string tag;
  int faceId = 0;
  bool beginGroup = false;
  bool temporary = false;
  bool visible = true;
  bool enabled = true;
  // Both null once the control is gone. A bar's root has no parent.
  ControlNode* parent = nullptr;
  CommandBars* bars = nullptr;
  std::vector<std::shared_ptr<ControlNode>> children;

  bool exists() const { return bars != nullptr; }
};

namespace {

// The host's own top-level menus, in the order of its worksheet menu bar.
constexpr std::array<std::string_view, 9> kWorksheetMenus = {
    "文件(&F)", "编辑(&E)", "视图(&V)", "插入(&I)", "格式(&O)", "工具(&T)", "数据(&D)", "窗口(&W)", "帮助(&H)",
};

const char* objectName(MsoControlType type) { return type == msoControlPopup ? "CommandBarPopup" : "CommandBarButton"; }

Error methodFailed(std::string_view member, std::string_view object, std::string_view why) {
  return Error(kControlMethodFailed, fmt::format("方法“{}”作用于对象“{}”时失败：{}", member, object, why));
}

Error invalidArgument(std::string_view why) {
  return Error(kInvalidCall, fmt::format("{}：{}", standardErrorText(kInvalidCall), why));
}

std::string checkedText(std::string_view text, std::string_view member) {
  if (!engine::isValidUtf8(text)) throw invalidArgument(fmt::format("{} 的文字不是有效的 UTF-8 文本", member));
  return std::string(text);
}

// The caption as the menu shows it: a single "&" marks the next letter as
// the access key and is not shown; "&&" shows one "&".
std::string withoutAccessKeys(std::string_view caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      shown += '&';
      ++i;
    }
  }
  return shown;
}

// Marks a subtree gone and releases it. Children are moved out before their
// parent is let go, so no destructor recurses however deep pop-ups nest.
void release(std::shared_ptr<ControlNode> top) {
  std::vector<std::shared_ptr<ControlNode>> pending;
  pending.push_back(std::move(top));
  while (!pending.empty()) {
    std::shared_ptr<ControlNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
    node->parent = nullptr;
    node->bars = nullptr;
  }
}

}  // namespace

// ---- CommandBarControl ----

ControlNode& CommandBarControl::node(std::string_view member) const {
  if (!node_) throw Error(kObjectNotSet);
  if (!node_->exists()) throw methodFailed(member, objectName(node_->type), "该菜单项已被删除，不再存在");
  return *node_;
}

bool CommandBarControl::exists() const { return node_ && node_->exists(); }

MsoControlType CommandBarControl::Type() const { return node("Type").type; }

std::string CommandBarControl::Caption() const { return node("Caption").caption; }

void CommandBarControl::Caption(std::string_view caption) const {
  ControlNode& self = node("Caption");
  self.caption = checkedText(caption, "Caption");
}

std::string CommandBarControl::OnAction() const { return node("OnAction").onAction; }

void CommandBarControl::OnAction(std::string_view macro) const {
  ControlNode& self = node("OnAction");
  self.onAction = checkedText(macro, "OnAction");
}

int CommandBarControl::FaceId() const {
  const ControlNode& self = node("FaceId");
  if (self.type == msoControlPopup) throw Error(kNotSupported, "对象不支持该属性或方法：弹出菜单没有图标（FaceId）");
  return self.faceId;
}

void CommandBarControl::FaceId(int faceId) const {
  ControlNode& self = node("FaceId");
  if (self.type == msoControlPopup) throw Error(kNotSupported, "对象不支持该属性或方法：弹出菜单没有图标（FaceId）");
  if (faceId < 0) throw invalidArgument(fmt::format("图标编号 {} 不能为负数", faceId));
  self.faceId = faceId;
}

bool CommandBarControl::BeginGroup() const { return node("BeginGroup").beginGroup; }

void CommandBarControl::BeginGroup(bool begin) const { node("BeginGroup").beginGroup = begin; }

bool CommandBarControl::Temporary() const { return node("Temporary").temporary; }

bool CommandBarControl::Visible() const { return node("Visible").visible; }

void CommandBarControl::Visible(bool visible) const { node("Visible").visible = visible; }

bool CommandBarControl::Enabled() const { return node("Enabled").enabled; }

void CommandBarControl::Enabled(bool enabled) const { node("Enabled").enabled = enabled; }

std::string CommandBarControl::Tag() const { return node("Tag").tag; }

void CommandBarControl::Tag(std::string_view tag) const {
  ControlNode& self = node("Tag");
  self.tag = checkedText(tag, "Tag");
}

int CommandBarControl::Index() const {
  const ControlNode& self = node("Index");
  const auto& siblings = self.parent->children;
  const auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &self; });
  return static_cast<int>(at - siblings.begin()) + 1;
}

CommandBarControls CommandBarControl::Controls() const {
  if (node("Controls").type != msoControlPopup)
    throw Error(kNotSupported, "对象不支持该属性或方法：按钮没有子菜单（Controls）");
  return CommandBarControls(node_);
}

void CommandBarControl::Delete() const {
  const ControlNode& self = node("Delete");
  auto& siblings = self.parent->children;
  const auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &self; });
  std::shared_ptr<ControlNode> removed = std::move(*at);
  siblings.erase(at);
  release(std::move(removed));
}

void CommandBarControl::Execute() const {
  const ControlNode& self = node("Execute");
  if (!self.enabled) throw Error(kRefused, fmt::format("菜单项“{}”已禁用，不能执行", self.caption));
  if (self.onAction.empty()) {
    if (self.type == msoControlPopup) return;  // opening a sub-menu runs nothing
    throw Error(kRefused, fmt::format("找不到宏：菜单项“{}”没有指定要运行的宏", self.caption));
  }
  if (!self.bars->runMacro) throw Error(kRefused, fmt::format("找不到宏“{}”", self.onAction));
  // Copies: the macro may change or delete this very control while it runs.
  const auto run = self.bars->runMacro;
  const std::string macro = self.onAction;
  run(macro);
}

// ---- CommandBarControls ----

CommandBarControl CommandBarControls::Iterator::operator*() const {
  if (*this == std::default_sentinel) throw invalidArgument("已到菜单项的末尾");
  return CommandBarControl(owner_->children[index_]);
}

bool CommandBarControls::Iterator::operator==(std::default_sentinel_t) const {
  return index_ >= owner_->children.size();
}

ControlNode& CommandBarControls::owner(std::string_view member) const {
  if (!owner_->exists()) throw methodFailed(member, "CommandBarControls", "所属的菜单已被删除，不再存在");
  return *owner_;
}

int CommandBarControls::Count() const { return static_cast<int>(owner("Count").children.size()); }

CommandBarControl CommandBarControls::operator()(int index) const {
  const auto& children = owner("Item").children;
  if (index < 1 || static_cast<std::size_t>(index) > children.size())
    throw invalidArgument(fmt::format("没有第 {} 个菜单项（共 {} 个）", index, children.size()));
  return CommandBarControl(children[static_cast<std::size_t>(index) - 1]);
}

std::optional<CommandBarControl> CommandBarControls::find(std::string_view caption) const {
  const auto& children = owner("Item").children;
  for (const auto& child : children)
    if (child->caption == caption) return CommandBarControl(child);
  const std::string shown = withoutAccessKeys(caption);
  for (const auto& child : children)
    if (withoutAccessKeys(child->caption) == shown) return CommandBarControl(child);
  return std::nullopt;
}

CommandBarControl CommandBarControls::operator()(std::string_view caption) const {
  if (std::optional<CommandBarControl> found = find(caption)) return *found;
  throw invalidArgument(fmt::format("找不到标题为“{}”的菜单项", caption));
}

CommandBarControl CommandBarControls::Add(const ControlAddOptions& options) const {
  ControlNode& parent = owner("Add");
  if (options.Type != msoControlButton && options.Type != msoControlPopup)
    throw invalidArgument(fmt::format("不支持的菜单项类型 {}", static_cast<int>(options.Type)));
  const int end = static_cast<int>(parent.children.size()) + 1;
  const int before = options.Before.value_or(end);
  if (before < 1 || before > end) throw invalidArgument(fmt::format("插入位置 {} 超出范围（1 到 {}）", before, end));

  auto node = std::make_shared<ControlNode>();
  node->type = options.Type;
  node->temporary = options.Temporary;
  node->parent = &parent;
  node->bars = parent.bars;
  parent.children.insert(parent.children.begin() + (before - 1), node);
  return CommandBarControl(std::move(node));
}

std::vector<MenuEntry> CommandBarControls::tree() const {
  std::vector<MenuEntry> entries;
  // Depth-first with an explicit stack: the collection being walked at each
  // depth and the next of its controls.
  std::vector<std::pair<const ControlNode*, std::size_t>> open{{&owner("tree"), 0}};
  while (!open.empty()) {
    const ControlNode* current = open.back().first;
    const std::size_t next = open.back().second++;
    if (next == current->children.size()) {
      open.pop_back();
      continue;
    }
    const std::shared_ptr<ControlNode>& child = current->children[next];
    entries.push_back({.depth = static_cast<int>(open.size()) - 1,
                       .control = CommandBarControl(child),
                       .type = child->type,
                       .caption = child->caption,
                       .onAction = child->onAction,
                       .faceId = child->faceId,
                       .beginGroup = child->beginGroup,
                       .visible = child->visible,
                       .enabled = child->enabled});
    if (child->type == msoControlPopup) open.emplace_back(child.get(), 0);
  }
  return entries;
}

// ---- CommandBar and CommandBars ----

CommandBar::CommandBar(CommandBars& bars, int index, std::string name, std::string nameLocal)
    : index_(index), name_(std::move(name)), nameLocal_(std::move(nameLocal)), root_(std::make_shared<ControlNode>()) {
  root_->caption = name_;
  root_->bars = &bars;
}

CommandBar::~CommandBar() { release(root_); }

CommandBars::CommandBars() {
  bars_.push_back(std::unique_ptr<CommandBar>(new CommandBar(*this, 1, "Worksheet Menu Bar", "工作表菜单栏")));
  bars_.push_back(std::unique_ptr<CommandBar>(new CommandBar(*this, 2, "Standard", "常用")));
  const CommandBarControls menus = bars_.front()->Controls();
  for (std::string_view caption : kWorksheetMenus) menus.Add({.Type = msoControlPopup}).Caption(caption);
}

CommandBars::~CommandBars() = default;

CommandBar& CommandBars::operator()(int index) const {
  if (index < 1 || index > Count())
    throw invalidArgument(fmt::format("没有第 {} 个命令栏（共 {} 个）", index, Count()));
  return *bars_[static_cast<std::size_t>(index) - 1];
}

CommandBar& CommandBars::operator()(std::string_view name) const {
  for (const auto& bar : bars_)
    if (engine::equalsCaseless(bar->Name(), name) || engine::equalsCaseless(bar->NameLocal(), name)) return *bar;
  throw invalidArgument(fmt::format("找不到名为“{}”的命令栏", name));
}

}  // namespace tallowin::host
