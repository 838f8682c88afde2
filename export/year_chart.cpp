// Drawing the chart of the year with cairo.
#include "export/year_chart.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>

#include "calendar/calendar.h"
#include "pages/cairo_surface.h"
#include "csv/csv_text.h"
#include "export/year_columns.h"
#include "figures/amount_text.h"

namespace exporter {
namespace {

using pages::AppendToString;
using pages::FinishSurface;
using pages::kTextFamily;

// Turns the Sunday totals into a picture of fixed size. YearChart first finds the range of
// amounts, which Plot then uses to map Sundays and amounts to coordinates for the drawing
// functions. These share one cairo context and run in a fixed order, later ones painting over
// earlier ones. SVG and PDF bytes stream into the caller's string, while a PNG is drawn in memory
// and encoded at the end.
constexpr double kWidth = 1000;
constexpr double kHeight = 560;
// The margins leave a plot of 890 by 410; titles and quarter names go above it, amounts to its
// left, months and legend below.
constexpr double kLeft = 90, kRight = 20, kTop = 70, kBottom = 80;

struct Color {
  double R, G, B;
};
constexpr Color kGeneralColor{0.18, 0.40, 0.75};
constexpr Color kBuildingColor{0.90, 0.55, 0.10};

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.R, c.G, c.B); }

void ShowTextAt(cairo_t* cr, double x, double y, const std::string& text, double alignment) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - extents.x_advance * alignment, y);
  cairo_show_text(cr, text.c_str());
}

// A step of 1, 2 or 5 times a power of ten that divides the range into
// about five parts.
double TickStep(double range) {
  // A range of 1200 gives rough 240 and power 100; 100 and 200 are too small, so the step is 500.
  // The range must be above 0 for the logarithm.
  double rough = range / 5;
  double power = std::pow(10, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough) return factor * power;
  // Reached when rough exceeds five powers: a range of 4000 gives rough 800, and the step is 1000.
  return 10 * power;
}

std::string WholeDollars(double amount) {
  std::string text = figures::TwoDecimalText(amount);
  // Cuts the point and the two decimals that TwoDecimalText puts at the end of a finite amount.
  return "$" + text.substr(0, text.size() - 3);
}

struct Plot {
  double Low, High;
  int Sundays;
  // Sunday s fills the slot from s - 1 to s, so s - 0.5 is its middle and X(Sundays) the right
  // edge.
  double X(double slot) const { return kLeft + slot * (kWidth - kLeft - kRight) / Sundays; }
  // cairo's y grows downwards, so High lies at kTop and Low at the bottom edge. High must be above
  // Low, or this divides by zero.
  double Y(double amount) const { return kTop + (High - amount) * (kHeight - kTop - kBottom) / (High - Low); }
};

void DrawAxes(cairo_t* cr, const Plot& plot) {
  cairo_set_font_size(cr, 11);
  double step = TickStep(plot.High - plot.Low);
  // Starts at the first multiple of the step not below Low: -700 with a step of 500 starts at
  // -500. The thousandth of a step keeps a top tick that repeated adding has pushed just past
  // High.
  for (double tick = std::ceil(plot.Low / step) * step; tick <= plot.High + step / 1000; tick += step) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, kLeft, plot.Y(tick));
    cairo_line_to(cr, kWidth - kRight, plot.Y(tick));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    ShowTextAt(cr, kLeft - 6, plot.Y(tick) + 4, WholeDollars(tick), 1);
  }
  // The months under their first Sunday.
  int shownMonth = 0;
  for (int s = 1; s <= plot.Sundays; ++s) {
    int month = std::stoi(SundayDate(s).substr(5, 2));
    if (month == shownMonth) continue;
    shownMonth = month;
    ShowTextAt(cr, plot.X(s - 0.5), kHeight - kBottom + 16, kMonths[month - 1], 0.5);
  }
}

void DrawQuarters(cairo_t* cr, const Plot& plot) {
  const double dash[] = {3, 3};
  cairo_set_font_size(cr, 12);
  for (int q = 1; q <= 4; ++q) {
    int first = calendar::QuarterFirstSunday(q);
    int last = calendar::QuarterLastSunday(q);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    ShowTextAt(cr, (plot.X(first - 1) + plot.X(last)) / 2, kTop - 8, "Q" + std::to_string(q), 0.5);
    // The fourth quarter ends at the plot's edge and needs no dividing line.
    if (q == 4) continue;
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, plot.X(last), kTop);
    cairo_line_to(cr, plot.X(last), kHeight - kBottom);
    cairo_stroke(cr);
    // The dash stays set in the context, so without this the zero line drawn later would be dashed
    // too.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

void DrawBars(cairo_t* cr, const Plot& plot, const SundayTotals& totals) {
  double slot = plot.X(1) - plot.X(0);
  for (int s = 1; s <= SundaysToDate(); ++s) {
    const double amounts[] = {totals.General.Total[s], totals.Building.Total[s]};
    const Color colors[] = {kGeneralColor, kBuildingColor};
    for (int f = 0; f < 2; ++f) {
      // The two bars take 0.1 to 0.5 and 0.5 to 0.9 of the slot, leaving a gap between Sundays.
      double x = plot.X(s - 1) + slot * (0.1 + 0.4 * f);
      // A negative amount gets its top at the zero line and hangs below it, so the rectangle's
      // height is never negative.
      double top = plot.Y(std::max(amounts[f], 0.0));
      double bottom = plot.Y(std::min(amounts[f], 0.0));
      SetColor(cr, colors[f]);
      cairo_rectangle(cr, x, top, slot * 0.4, bottom - top);
      cairo_fill(cr);
    }
  }
  // Drawn after the bars so that the zero line stays visible across them.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, kLeft, plot.Y(0));
  cairo_line_to(cr, kWidth - kRight, plot.Y(0));
  cairo_stroke(cr);
}

void DrawPledges(cairo_t* cr, const Plot& plot, const SundayTotals& totals) {
  const double dash[] = {8, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 2);
  for (auto [weeks, color] : {std::pair{&totals.General, kGeneralColor}, std::pair{&totals.Building, kBuildingColor}}) {
    SetColor(cr, color);
    cairo_move_to(cr, kLeft, plot.Y(weeks->WeeklyPledge));
    cairo_line_to(cr, kWidth - kRight, plot.Y(weeks->WeeklyPledge));
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
}

void DrawLegend(cairo_t* cr) {
  cairo_set_font_size(cr, 12);
  double x = kLeft;
  double y = kHeight - 28;
  for (auto [name, color] : {std::pair{"General Fund", kGeneralColor}, std::pair{"Building Fund", kBuildingColor}}) {
    SetColor(cr, color);
    cairo_rectangle(cr, x, y - 10, 12, 12);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    ShowTextAt(cr, x + 18, y, name, 0);
    // The two entries start at 90 and 240, which leaves x at 390 for the dashed sample.
    x += 150;
  }
  const double dash[] = {8, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_move_to(cr, x, y - 4);
  cairo_line_to(cr, x + 30, y - 4);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  ShowTextAt(cr, x + 38, y, "weekly pledges of each fund", 0);
}

cairo_surface_t* MakeSurface(ChartFormat format, std::string& bytes) {
  switch (format) {
    // The surface keeps the address of bytes and writes there until it is finished, so the string
    // must outlive it.
    case ChartFormat::Svg: return cairo_svg_surface_create_for_stream(AppendToString, &bytes, kWidth, kHeight);
    case ChartFormat::Pdf: return cairo_pdf_surface_create_for_stream(AppendToString, &bytes, kWidth, kHeight);
    case ChartFormat::Png: break;
  }
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth), static_cast<int>(kHeight));
}

}  // namespace

bool YearChart(const SundayTotals& totals, const std::string& churchName, ChartFormat format, std::string& bytes,
               std::string& problem) {
  // Both bounds start at 0, so the zero line lies within the plot even when all amounts have one
  // sign.
  Plot plot{0, 0, SundaysOfYear()};
  for (int s = 1; s <= SundaysToDate(); ++s)
    for (double amount : {totals.General.Total[s], totals.Building.Total[s]}) {
      plot.Low = std::min(plot.Low, amount);
      plot.High = std::max(plot.High, amount);
    }
  // The pledges widen the range too, or a pledge above every gift would put its dashed line
  // outside the plot.
  plot.High = std::max({plot.High, totals.General.WeeklyPledge, totals.Building.WeeklyPledge});
  plot.Low = std::min({plot.Low, totals.General.WeeklyPledge, totals.Building.WeeklyPledge});
  // With no gifts and no pledges the range becomes 0 to 100, which keeps Plot::Y and TickStep from
  // working on a range of zero.
  if (plot.High - plot.Low < 1) plot.High = plot.Low + 100;
  // Leaves room above the highest figure: 0 to 1000 becomes 0 to 1080.
  plot.High += (plot.High - plot.Low) * 0.08;

  bytes.clear();
  cairo_surface_t* surface = MakeSurface(format, bytes);
  cairo_t* cr = cairo_create(surface);
  // A new image surface is black, and an SVG or PDF page has no ground, so white is painted first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, kTextFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 18);
  cairo_set_source_rgb(cr, 0, 0, 0);
  ShowTextAt(cr, kWidth / 2, 30, csv::Utf8FromCp437(churchName), 0.5);
  cairo_select_font_face(cr, kTextFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  ShowTextAt(cr, kWidth / 2, 50, "Weekly gifts of " + std::to_string(calendar::RecordsYear) + " to " +
                                     calendar::EffectiveText, 0.5);
  DrawAxes(cr, plot);
  DrawQuarters(cr, plot);
  DrawBars(cr, plot, totals);
  DrawPledges(cr, plot, totals);
  DrawLegend(cr);

  // cairo keeps the first error and ignores later drawing calls, so one check here covers all the
  // drawing above.
  if (format == ChartFormat::Png && cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    cairo_status_t written = cairo_surface_write_to_png_stream(surface, AppendToString, &bytes);
    if (written != CAIRO_STATUS_SUCCESS) {
      problem = std::string("cannot draw: ") + cairo_status_to_string(written);
      FinishSurface(surface, cr, problem);
      return false;
    }
  }
  // An SVG or PDF is complete in bytes only once its surface is finished, so success is known only
  // here.
  return FinishSurface(surface, cr, problem);
}

}  // namespace exporter
