#include "app/RecoveryCopy.h"

#include <filesystem>
#include <system_error>

#include "files/FileSystem.h"
#include "files/SafeSave.h"
#include "files/xlsx/Xlsx.h"

namespace tallowin::app {

std::string recoveryPathFor(const std::string& workbookPath) {
  const std::filesystem::path path(workbookPath);
  return (path.parent_path() / (".~recovery." + path.filename().string())).string();
}

void writeRecoveryCopy(host::Workbook& book) {
  const std::string bytes = files::writeXlsx(book);
  files::SafeSaveOptions options;
  // The copy is the window's own file, replaced whole each time: it needs
  // no backup, and whatever holds it now is an older copy of ours.
  options.keepBackup = false;
  options.overwriteChanged = true;
  files::safeSave(*files::systemFileSystem(), recoveryPathFor(book.path()), bytes, options);
}

void removeRecoveryCopy(const std::string& workbookPath) {
  std::error_code ignored;  // a copy that cannot be removed is offered again, no worse
  std::filesystem::remove(recoveryPathFor(workbookPath), ignored);
}

}  // namespace tallowin::app
