#include "app/ScreenText.h"

#include <memory>

namespace tallowin::app {

print::TextLayout& screenTextOn(cairo_t* cairo) {
  static std::unique_ptr<print::TextLayout> text;
  if (!text)
    text = std::make_unique<print::TextLayout>(cairo);
  else
    text->retarget(cairo);
  return *text;
}

}  // namespace tallowin::app
