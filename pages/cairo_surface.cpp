// Stream surfaces, fonts and the end of a drawing.
#include "pages/cairo_surface.h"

#include <cmath>

namespace pages {

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo picks a substitute without an error when the family is missing, so the font is tested by
// measuring: i and W must advance equally. An advance of zero or less is refused too, as a cell
// width cannot be scaled from it.
bool SelectMonospacedFont(cairo_t* cr, std::string& problem) {
  cairo_select_font_face(cr, kMonospacedFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_text_extents_t narrow;
  cairo_text_extents_t wide;
  cairo_text_extents(cr, "i", &narrow);
  cairo_text_extents(cr, "W", &wide);
  if (std::fabs(narrow.x_advance - wide.x_advance) > 1e-6 || narrow.x_advance <= 0) {
    problem = std::string("no monospaced font: install the font ") + kMonospacedFamily + " (fonts-dejavu-core)";
    return false;
  }
  return true;
}

bool FinishSurface(cairo_surface_t* surface, cairo_t* cr, std::string& problem) {
  // The context's error must be read before cairo_destroy releases it. The surface is finished
  // before its own status is read, because the last bytes are written then and may fail.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    problem = std::string("cannot draw: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace pages
