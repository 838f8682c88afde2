// What the drawings over cairo share (the printed pages, the pictures of
// the export): surfaces that write into memory, the fonts (found through
// fontconfig), and the check of a finished surface.
#pragma once

#include <cairo.h>

#include <string>

namespace pages {

// The write function of cairo's stream surfaces; closure is a std::string.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length);

constexpr char kMonospacedFamily[] = "DejaVu Sans Mono";
constexpr char kTextFamily[] = "DejaVu Sans";

// Selects the monospaced font; false, with the reason in problem, when the
// font fontconfig finds for it is not monospaced.
bool SelectMonospacedFont(cairo_t* cr, std::string& problem);

// Finishes the surface; false, with cairo's reason in problem, when drawing
// or writing failed.
bool FinishSurface(cairo_surface_t* surface, cairo_t* cr, std::string& problem);

}  // namespace pages
