#pragma once

#include "engine/Expr.h"
#include "host/Host.h"

namespace tallowin::frame {

// A reference to a worksheet that outlives the sheet, as an object variable
// of the add-in's language does: it holds the workbook and the sheet's
// identity, not the sheet, so once the sheet is deleted (or its workbook
// closed) every use raises the host's 424 "object required" instead of
// reaching a sheet that no longer exists. A reference made with no sheet is
// Nothing: every use raises 91.
//
// Sheet identities are never reused within a workbook, so a new sheet that
// takes a deleted sheet's name is not the referenced sheet.
class SheetRef {
 public:
  SheetRef() = default;
  explicit SheetRef(host::Worksheet& sheet);

  // The sheet; raises 424 when it is gone and 91 for Nothing.
  host::Worksheet& get() const;
  host::Worksheet* operator->() const { return &get(); }
  // False once the sheet was deleted or its workbook closed (and for Nothing).
  bool exists() const;

 private:
  host::Worksheet* find() const;

  host::Application* app_ = nullptr;
  host::Workbook* book_ = nullptr;
  engine::SheetId id_ = engine::kNoSheet;
};

}  // namespace tallowin::frame
