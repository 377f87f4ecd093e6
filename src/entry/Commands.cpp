#include "entry/Commands.h"

#include "entry/clsImportData.h"
#include "entry/clsQuickInput.h"

namespace tallowin::entry {

void registerCommands(frame::Registry& registry) {
  registry.add<clsImportData>("clsImportData", "ImportData", &clsImportData::ImportData);
  registry.add<clsQuickInput>("clsQuickInput", "HideStu", &clsQuickInput::HideStu);
  registry.add<clsQuickInput>("clsQuickInput", "unHideStu", &clsQuickInput::unHideStu);
  registry.add<clsQuickInput>("clsQuickInput", "LockNameCol", &clsQuickInput::LockNameCol);
  registry.add<clsQuickInput>("clsQuickInput", "unLockNameCol", &clsQuickInput::unLockNameCol);
  registry.add<clsQuickInput>("clsQuickInput", "LightRow", &clsQuickInput::LightRow);
  registry.add<clsQuickInput>("clsQuickInput", "unLightRow", &clsQuickInput::unLightRow);
  registry.add<clsQuickInput>("clsQuickInput", "SpeakNum", &clsQuickInput::SpeakNum);
}

}  // namespace tallowin::entry
