#pragma once

#include <string>
#include <vector>

#include "entry/frmSpeakNum.h"

namespace tallowin::entry {

// What became of one mark written again.
struct ReappliedMark {
  TypedMark mark;      // its row is where the student was found
  std::string reason;  // why it was not written, for the teacher; empty when it was
  bool written() const { return reason.empty(); }
};

// Writes marks typed earlier on the voice keyboard again, each through the
// keyboard `form` (opened on the workbook they belong to) as a teacher types
// it: the student made current, the typed text keyed in, then Enter; so the
// workbook's rules and events see what they see when the mark is typed.
//
// A mark goes to the test column it was typed in while the Settings sheet
// still names the same test for it, and to the row it was typed in while that row still
// holds the student; a student who has moved is found by name when exactly
// one row of the class list holds it. Any other mark is not written and
// comes back with the reason: one outcome per mark, in their order.
//
// The form's options are turned off (no key sounds, no names read, no
// two-digit commits) and its student is left wherever the last mark put it:
// the caller closes it.
std::vector<ReappliedMark> reapplyMarks(frmSpeakNum& form, const std::vector<TypedMark>& marks);

}  // namespace tallowin::entry
