#pragma once

#include <string>

#include "frame/SheetRef.h"

// The guard of the required sheets, called by the workbook after a sheet
// changed: a required sheet renamed gets its name back; a required sheet
// deleted closes the workbook without saving, which brings the sheet back.
namespace tallowin::frame {

class clsBanReName {
 public:
  // `cc` is the sheet that changed (it may have been deleted since), `aa` the
  // name it had before. A sheet counts as required when the required-sheet
  // list matches "*" & aa & "*" (Like.h): aa is part of the pattern, so a
  // part of a required name (试卷 of 试卷分) counts too, and wildcards in aa
  // take effect. Errors other than a deleted sheet's are dropped.
  void BanReName(const SheetRef& cc, std::string aa);
};

}  // namespace tallowin::frame
