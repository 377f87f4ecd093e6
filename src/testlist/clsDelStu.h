#pragma once

// Deleting one student, found by name, from the four per-student sheets.
namespace tallowin::testlist {

class clsDelStu {
 public:
  // Asks for a name and deletes the first student of that name: the whole
  // row on the Raw Score, Converted Score, Standard Score and Subject Rank
  // sheets, so that the rows stay aligned.
  void DelStu();
};

}  // namespace tallowin::testlist
