#include "analysis/Freeze.h"

namespace tallowin::analysis {

void freezeSelection(host::Application& app) {
  app.Selection().range().Copy();
  app.Selection().range().PasteSpecial(kPasteValuesOnly);
  app.CutCopyMode(false);
}

}  // namespace tallowin::analysis
