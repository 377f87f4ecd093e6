#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Constants.h"

namespace tallowin::host {

// Application.CommandBars: the host's menu bars and toolbars, each a tree of
// controls (buttons and pop-ups). The add-in adds its menu to the worksheet
// menu bar at start-up and deletes it, found by caption, when it ends.
//
// Controls live in nodes owned by their parent. A CommandBarControl or
// CommandBarControls is a small handle that shares its node, so it never
// dangles: after Delete (or after the application ends) the node is marked
// gone and every member called through an old handle raises
// kControlMethodFailed, as the spreadsheet's "method … failed".

struct ControlNode;  // CommandBars.cpp
class CommandBars;
class CommandBarControls;

// The error number the spreadsheet gives when a method of a control that no
// longer exists is called (the automation failure 0x80004005).
inline constexpr int kControlMethodFailed = -2147467259;

// The named arguments of CommandBarControls.Add.
struct ControlAddOptions {
  MsoControlType Type = msoControlButton;
  std::optional<int> Id;      // a built-in command's id: accepted and ignored
  std::optional<int> Before;  // the new control's position, from 1; at the end when absent
  bool Temporary = false;     // recorded only: the session ends with the application
};

// One menu entry: a button that runs the macro named by OnAction, or a pop-up
// that opens its own Controls. Copies refer to the same control.
class CommandBarControl {
 public:
  // An object variable not set: every member raises 91.
  CommandBarControl() = default;

  MsoControlType Type() const;
  std::string Caption() const;
  void Caption(std::string_view caption) const;
  std::string OnAction() const;
  void OnAction(std::string_view macro) const;
  // A built-in icon number, 0 for none; buttons only (438 for a pop-up).
  int FaceId() const;
  void FaceId(int faceId) const;
  // A separator line above the control.
  bool BeginGroup() const;
  void BeginGroup(bool begin) const;
  bool Temporary() const;
  bool Visible() const;
  void Visible(bool visible) const;
  bool Enabled() const;
  void Enabled(bool enabled) const;
  std::string Tag() const;
  void Tag(std::string_view tag) const;
  // The position in its parent's controls, from 1.
  int Index() const;
  // A pop-up's entries; 438 for a button.
  CommandBarControls Controls() const;
  // Removes the control and everything under it from its parent.
  void Delete() const;
  // Runs the macro named by OnAction through CommandBars::runMacro, as a
  // click does: 1004 when there is no macro to run. A pop-up only opens, so
  // it runs its OnAction when it has one and otherwise does nothing.
  void Execute() const;

  // False once the control was deleted or the application ended.
  bool exists() const;
  friend bool operator==(const CommandBarControl& a, const CommandBarControl& b) { return a.node_ == b.node_; }

 private:
  explicit CommandBarControl(std::shared_ptr<ControlNode> node) : node_(std::move(node)) {}
  ControlNode& node(std::string_view member) const;

  std::shared_ptr<ControlNode> node_;
  friend class CommandBarControls;
};

// A control of a tree walk, with what a front end shows of it.
struct MenuEntry {
  int depth = 0;  // 0 for the walked collection's own controls
  CommandBarControl control;
  MsoControlType type = msoControlButton;
  std::string caption;
  std::string onAction;
  int faceId = 0;
  bool beginGroup = false;
  bool visible = true;
  bool enabled = true;
};

// The controls of a bar or of a pop-up, in order.
class CommandBarControls {
 public:
  class Iterator {
   public:
    using value_type = CommandBarControl;
    using difference_type = std::ptrdiff_t;
    CommandBarControl operator*() const;
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    void operator++(int) { ++index_; }
    // Ends at the current number of controls, so deleting during a walk is safe.
    bool operator==(std::default_sentinel_t) const;

   private:
    explicit Iterator(std::shared_ptr<ControlNode> owner) : owner_(std::move(owner)) {}
    std::shared_ptr<ControlNode> owner_;
    std::size_t index_ = 0;
    friend class CommandBarControls;
  };

  int Count() const;
  // From 1; a position out of range raises 5.
  CommandBarControl operator()(int index) const;
  // The first control whose caption is the text, else the first whose caption
  // reads the same without its "&" accelerator marks; 5 when there is none.
  CommandBarControl operator()(std::string_view caption) const;
  // Adds a button (msoControlButton) or pop-up (msoControlPopup) at the end
  // or before the control at position Before; any other type raises 5.
  CommandBarControl Add(const ControlAddOptions& options = {}) const;

  // The control the caption finds, as operator() does, or nothing.
  std::optional<CommandBarControl> find(std::string_view caption) const;
  // Every control of this collection and, under each pop-up, its own, in
  // menu order.
  std::vector<MenuEntry> tree() const;

  Iterator begin() const { return Iterator(owner_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  explicit CommandBarControls(std::shared_ptr<ControlNode> owner) : owner_(std::move(owner)) {}
  ControlNode& owner(std::string_view member) const;

  std::shared_ptr<ControlNode> owner_;
  friend class CommandBarControl;
  friend class CommandBar;
};

// A menu bar or toolbar.
class CommandBar {
 public:
  ~CommandBar();
  CommandBar(const CommandBar&) = delete;
  CommandBar& operator=(const CommandBar&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& NameLocal() const { return nameLocal_; }
  int Index() const { return index_; }
  CommandBarControls Controls() const { return CommandBarControls(root_); }

 private:
  CommandBar(CommandBars& bars, int index, std::string name, std::string nameLocal);

  int index_;
  std::string name_;
  std::string nameLocal_;
  std::shared_ptr<ControlNode> root_;
  friend class CommandBars;
};

class CommandBars {
 public:
  // The worksheet menu bar with the host's own menus, and the standard toolbar.
  CommandBars();
  // Every control still referred to by a handle is marked gone.
  ~CommandBars();
  CommandBars(const CommandBars&) = delete;
  CommandBars& operator=(const CommandBars&) = delete;

  int Count() const { return static_cast<int>(bars_.size()); }
  // From 1: 1 is the worksheet menu bar. Out of range raises 5.
  CommandBar& operator()(int index) const;
  // By Name or NameLocal, ignoring case; 5 when there is none.
  CommandBar& operator()(std::string_view name) const;
  CommandBar& ActiveMenuBar() const { return *bars_.front(); }

  // Runs a macro by its name, as a button's OnAction gives it; set by
  // whoever runs the workbook's macros. Without it, Execute raises 1004.
  std::function<void(const std::string& onAction)> runMacro;

 private:
  std::vector<std::unique_ptr<CommandBar>> bars_;
};

}  // namespace tallowin::host
