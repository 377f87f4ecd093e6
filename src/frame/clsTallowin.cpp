#include "frame/clsTallowin.h"

#include <string>
#include <string_view>

#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "frame/Skip.h"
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

  const bool host2000 = app.Version() == layout::kVersion2000;  // 4.
  const std::string marker(host2000 ? layout::kMarker2000 : layout::kMarker2003);
  const host::Range stamp = settings.Range(layout::kVersionMarker);
  // A workbook moved from another host still carries the protection that
  // host's marker gave it: it takes this host's before the new marker goes
  // in. When that cannot be done (a sheet protected with another password),
  // the old marker stays, so the commands keep treating the sheets as they
  // are protected, and the next start tries again.
  const bool moved = !(stamp.Value() == host::Variant(marker));
  if (!moved || skipErrors([&] { layout::protectForMarker(book, host2000); })) stamp.Value(marker);

  layout::protectSettings(book);   // 5.
  app.ThisWorkbook().Saved(true);  // 6. G2 was written, yet the workbook counts as unchanged
  clsAddMenuBar().myMenuBar();     // 7.
}

}  // namespace tallowin::frame
