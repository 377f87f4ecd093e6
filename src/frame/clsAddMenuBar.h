#pragma once

// Builds and removes the add-in's menu "Tallowin(&B)" on the host's menu bar.
namespace tallowin::frame {

class clsAddMenuBar {
 public:
  // Removes a menu left from an earlier start, then builds the menu table
  // (MenuTable.h) anew on the active menu bar.
  void myMenuBar();
  // Removes the menu from the worksheet menu bar; quiet when it is not there.
  void DeleteMenuBar();
};

}  // namespace tallowin::frame
