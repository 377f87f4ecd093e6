#include "frame/clsAddMenuBar.h"

#include "frame/MenuTable.h"
#include "frame/Skip.h"
#include "host/Host.h"

namespace tallowin::frame {

void clsAddMenuBar::myMenuBar() {
  host::Application& app = host::attach();  // 1.
  DeleteMenuBar();                          // 2.

  const host::CommandBarControl root =  // 3.
      app.CommandBars().ActiveMenuBar().Controls().Add({.Type = host::msoControlPopup, .Temporary = true});
  root.Caption(kMenuCaption);
  root.BeginGroup(true);

  host::CommandBarControl popup;  // 4. the pop-up that takes the "n.m" entries below it
  for (const MenuItem& item : kMenu) {
    const host::CommandBarControls parent = inPopup(item) ? popup.Controls() : root.Controls();
    if (item.kind == MenuKind::Popup) {
      popup = parent.Add({.Type = host::msoControlPopup});
      popup.Caption(item.caption);
      if (item.beginGroup) popup.BeginGroup(true);
      continue;
    }
    const host::CommandBarControl button = parent.Add({.Type = host::msoControlButton});
    button.Caption(item.caption);
    button.OnAction(item.onAction);
    if (item.faceId != 0) button.FaceId(item.faceId);
    if (item.beginGroup) button.BeginGroup(true);
  }
}

void clsAddMenuBar::DeleteMenuBar() {
  host::Application& app = host::attach();                                      // 1.
  skipErrors([&] { app.CommandBars()(1).Controls()(kMenuCaption).Delete(); });  // 2.
}

}  // namespace tallowin::frame
