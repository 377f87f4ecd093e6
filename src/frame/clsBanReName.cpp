#include "frame/clsBanReName.h"

#include "engine/Error.h"
#include "frame/Layout.h"
#include "frame/Like.h"
#include "host/Host.h"

namespace tallowin::frame {

void clsBanReName::BanReName(const SheetRef& cc, std::string aa) {
  host::Application& app = host::attach();  // 1.
  int error = 0;                            // from here on every error goes to step 4
  try {
    if (!like(layout::kRequiredSheetList, "*" + aa + "*")) return;  // 2. not a required sheet
    if (cc->Name() != aa) cc->Name(aa);                             // 3.
  } catch (const host::Error& e) {
    error = e.number();
  } catch (const engine::EngineError&) {
    error = host::kRefused;
  }
  if (error != host::kObjectRequired) return;  // 4. any other error is ignored
  host::MsgBox("你删除了程序运行所必需的工作表，程序将立即退出。", 0, std::string("严重错误"));
  app.ThisWorkbook().Close(false);
}

}  // namespace tallowin::frame
