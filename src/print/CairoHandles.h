#pragma once

#include <cairo.h>

#include <memory>

namespace tallowin::print {

// Owning handles of cairo's surfaces and contexts, released with cairo's own
// calls when they go.
struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextRelease>;

}  // namespace tallowin::print
