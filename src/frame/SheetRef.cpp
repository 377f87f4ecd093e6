#include "frame/SheetRef.h"

namespace tallowin::frame {

SheetRef::SheetRef(host::Worksheet& sheet)
    : app_(&sheet.Parent().Application()), book_(&sheet.Parent()), id_(sheet.engine().id()) {}

host::Worksheet* SheetRef::find() const {
  if (!book_) return nullptr;
  // The workbook is looked for among the open ones before it is touched: a
  // closed workbook no longer exists.
  host::Workbooks& open = app_->Workbooks();
  bool isOpen = false;
  for (int i = 1; i <= open.Count() && !isOpen; ++i) isOpen = &open(i) == book_;
  if (!isOpen) return nullptr;
  for (const auto& sheet : book_->sheetList())
    if (sheet->engine().id() == id_) return sheet.get();
  return nullptr;
}

host::Worksheet& SheetRef::get() const {
  if (!book_) throw host::Error(host::kObjectNotSet);
  if (host::Worksheet* sheet = find()) return *sheet;
  throw host::Error(host::kObjectRequired, "要求对象：这张工作表已被删除，不再存在");
}

bool SheetRef::exists() const { return find() != nullptr; }

}  // namespace tallowin::frame
