#pragma once

// Adding a test in two steps (a pending row on the Settings sheet, then its
// confirmation) and deleting a test by its number.
namespace tallowin::testlist {

class clsAddTest {
 public:
  // Opens a new, framed row at the end of the test list and shows the
  // confirm button; refused while another test is pending.
  void AddTest();
  // Run by the confirm button: checks the pending row, computes its
  // conversion ratio, gives the test its columns and makes it the current test.
  void AddTestOK();
  // Asks for a test's number and removes its row and columns from the
  // whole workbook; the tests after it move up and are renumbered.
  void DelTest();
};

}  // namespace tallowin::testlist
