#include "frame/clsTallowin.h"

#include <string>
#include <string_view>

#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "frame/clsAddMenuBar.h"
#include "host/Host.h"

namespace tallowin::frame {
namespace {

constexpr std::string_view kWindowCaption = "Corvane - 专为一线教师量身打造的一款精品软件！";

}  // namespace

void clsTallowin::Begin() {
  host::Application& app = host::attach();   // 1.
  app.Caption(std::string(kWindowCaption));  // 2.

  host::Workbook& book = app.ActiveWorkbook();  // 3.
  host::Worksheet& settings = layout::settings(book);
  settings.Select();
  layout::unprotectSettings(book);

  const std::string_view marker =  // 4.
      app.Version() == layout::kVersion2000 ? layout::kMarker2000 : layout::kMarker2003;
  settings.Range(layout::kVersionMarker).Value(std::string(marker));

  layout::protectSettings(book);   // 5.
  app.ThisWorkbook().Saved(true);  // 6. G2 was written, yet the workbook counts as unchanged
  clsAddMenuBar().myMenuBar();     // 7.
}

}  // namespace tallowin::frame
