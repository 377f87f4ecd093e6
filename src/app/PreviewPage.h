#pragma once

#include <QImage>

#include "print/JobRenderer.h"

namespace tallowin::app {

// One page of a laid-out print job as a picture for the screen, painted by
// the print module as the page goes to paper, at `pixelsPerPoint` (the
// paper white, its charts each on the scale it needs itself).
QImage previewPage(const print::JobPages& pages, int index, double pixelsPerPoint);

}  // namespace tallowin::app
