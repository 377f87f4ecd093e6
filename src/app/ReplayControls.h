#pragma once

#include "app/MainWindow.h"
#include "app/ReplayScript.h"

namespace tallowin::app {

// {"control": NAME} and {"control": NAME, "value": V}: the control is found
// on whichever sheet holds it, that sheet's tab is clicked when it is not
// the active one, and the control is operated where it is drawn: a button
// clicked, a drop-down opened and the item clicked in its list. A list box
// or scroll bar takes the value as a drag of its thumb gives it.
void replayControl(MainWindow& window, const ReplayStep& step);

// {"pick": ENTRY}: the arrow beside the active cell opened and the entry
// clicked in its list.
void replayPick(MainWindow& window, const ReplayStep& step);

// {"preview": SHEET}: the sheet's tab clicked and 文件/打印预览 chosen.
// {"page": N}: the preview's 下一页 and 上一页 clicked until page N shows.
void replayPreview(MainWindow& window, const ReplayStep& step);
void replayPage(MainWindow& window, const ReplayStep& step);

}  // namespace tallowin::app
