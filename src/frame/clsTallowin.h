#pragma once

// The add-in's start-up, run by the workbook when work with it starts.
namespace tallowin::frame {

class clsTallowin {
 public:
  // Brands the host window, stamps the host-version marker into Settings G2,
  // leaves the workbook counted as saved and builds the menu.
  void Begin();
};

}  // namespace tallowin::frame
